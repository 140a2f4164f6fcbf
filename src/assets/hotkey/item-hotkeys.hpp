#pragma once

#include <obs.h>

#include <QStringList>

#include <optional>

namespace quelvar {

// The two hotkeys that OBS registers for every scene item. OBS never reuses an id, so they may outlive the item.
struct ItemHotkeys {
	obs_hotkey_id show = OBS_INVALID_HOTKEY_ID;
	obs_hotkey_id hide = OBS_INVALID_HOTKEY_ID;
};

// For the item that was last added to its scene.
std::optional<ItemHotkeys> findItemHotkeys(obs_sceneitem_t *item);

// The descriptions of the other hotkeys that are bound to the combination, each once.
QStringList findHotkeyConflicts(obs_key_combination_t combination, const ItemHotkeys &own);

// The combination becomes the only one of both, so that it toggles the item.
void bindItemHotkeys(const ItemHotkeys &hotkeys, obs_key_combination_t combination);

// As OBS words it.
QString keyCombinationText(obs_key_combination_t combination);

} // namespace quelvar
