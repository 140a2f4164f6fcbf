/*
 * Finds the show and hide hotkeys that libobs holds for a scene item, lists what else uses a key
 * combination, and binds one combination to both. The two searches work alike: a struct on the
 * stack carries the criteria and the results, and its address goes through a libobs enumeration as
 * the pointer that the callback casts back. The ids from the first search serve the other calls,
 * which leave the pair out of its own conflicts or bind it.
 */
#include "assets/hotkey/item-hotkeys.hpp"

#include <obs.hpp>
#include <util/dstr.hpp>

namespace quelvar {
namespace {

struct HotkeyLookup {
	// The registerer of a source's hotkey is its weak reference, so the scene is held as one too
	// and the pointers can be compared.
	OBSWeakSource scene;
	// By its version, OBS ends the names with the item's id or with the source's name.
	QString itemId;
	QString sourceName;
	ItemHotkeys found;

	bool matches(const QString &name, const QString &prefix) const
	{
		// For id 7 and source name "Cam", the prefix may be followed by "7" or by "Cam", and by
		// nothing more.
		return name == prefix + itemId || name == prefix + sourceName;
	}
};

struct ConflictSearch {
	obs_key_combination_t combination;
	ItemHotkeys own;
	QStringList found;
};

// Ids and names repeat between scenes, so the scene must be the registerer. Within it, a source may be named
// like another item's id: the last match is the new item's.
bool matchItemHotkeyName(void *data, obs_hotkey_id id, obs_hotkey_t *hotkey)
{
	auto &lookup = *static_cast<HotkeyLookup *>(data);
	if (obs_hotkey_get_registerer(hotkey) != lookup.scene.Get())
		return true;

	const QString name = obs_hotkey_get_name(hotkey);
	if (lookup.matches(name, "libobs.show_scene_item."))
		lookup.found.show = id;
	else if (lookup.matches(name, "libobs.hide_scene_item."))
		lookup.found.hide = id;
	// True keeps the enumeration going, which the rule of the last match depends on.
	return true;
}

bool collectHotkeyConflict(void *data, size_t, obs_hotkey_binding_t *binding)
{
	auto &search = *static_cast<ConflictSearch *>(data);
	const obs_key_combination_t bound = obs_hotkey_binding_get_key_combination(binding);
	const obs_hotkey_id id = obs_hotkey_binding_get_hotkey_id(binding);
	const obs_hotkey_t *hotkey = obs_hotkey_binding_get_hotkey(binding);
	// Modifiers must be equal, not merely overlap: Ctrl+F1 does not conflict with F1.
	if (!hotkey || id == search.own.show || id == search.own.hide || bound.key != search.combination.key ||
	    bound.modifiers != search.combination.modifiers)
		return true;

	const QString description = obs_hotkey_get_description(hotkey);
	if (!description.isEmpty() && !search.found.contains(description))
		search.found.append(description);
	return true;
}

} // namespace

std::optional<ItemHotkeys> findItemHotkeys(obs_sceneitem_t *item)
{
	HotkeyLookup lookup = {
		.scene = OBSGetWeakRef(obs_scene_get_source(obs_sceneitem_get_scene(item))),
		.itemId = QString::number(obs_sceneitem_get_id(item)),
		.sourceName = obs_source_get_name(obs_sceneitem_get_source(item)),
		.found = {},
	};
	obs_enum_hotkeys(matchItemHotkeyName, &lookup);
	// Half a pair counts as not found, since binding needs both ids.
	if (lookup.found.show == OBS_INVALID_HOTKEY_ID || lookup.found.hide == OBS_INVALID_HOTKEY_ID)
		return std::nullopt;
	return lookup.found;
}

QStringList findHotkeyConflicts(obs_key_combination_t combination, const ItemHotkeys &own)
{
	ConflictSearch search = {combination, own, {}};
	obs_enum_hotkey_bindings(collectHotkeyConflict, &search);
	return search.found;
}

void bindItemHotkeys(const ItemHotkeys &hotkeys, obs_key_combination_t combination)
{
	// Loading replaces the bindings a hotkey had. One press then reaches both, but show acts only
	// on a hidden item and hide only on a visible one.
	obs_hotkey_load_bindings(hotkeys.show, &combination, 1);
	obs_hotkey_load_bindings(hotkeys.hide, &combination, 1);
}

QString keyCombinationText(obs_key_combination_t combination)
{
	DStr text;
	obs_key_combination_to_str(combination, text);
	// The text is copied here, before DStr frees its buffer on return.
	return QString::fromUtf8(text->array);
}

} // namespace quelvar
