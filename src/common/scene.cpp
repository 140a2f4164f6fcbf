#include "common/scene.hpp"

#include "common/frontend.hpp"

#include <string_view>

namespace quelvar {
namespace {

bool isKnownType(const char *type)
{
	return obs_source_get_display_name(type) != nullptr;
}

// Asked beforehand: a scene that is made by mistake stays in OBS's list.
bool isListedBy(bool (*enumerateTypes)(size_t index, const char **type), std::string_view type)
{
	const char *each = nullptr;
	for (size_t index = 0; enumerateTypes(index, &each); ++index) {
		if (each == type)
			return true;
	}
	return false;
}

// In studio mode the front end's current scene is the program's.
obs_source_t *currentSceneOf(const FrontendApi &api)
{
	if (api.preview_program_mode_active && api.preview_program_mode_active())
		return api.get_current_preview_scene ? api.get_current_preview_scene() : nullptr;
	return api.get_current_scene ? api.get_current_scene() : nullptr;
}

} // namespace

CurrentScene::CurrentScene() : sceneSource(currentSceneOf(frontend())) {}

std::vector<OBSSceneItem> itemsOf(obs_scene_t *scene)
{
	std::vector<OBSSceneItem> items;
	const auto collect = [](obs_scene_t *, obs_sceneitem_t *item, void *list) {
		static_cast<std::vector<OBSSceneItem> *>(list)->emplace_back(item);
		return true;
	};
	obs_scene_enum_items(scene, collect, &items);
	return items;
}

OBSSourceAutoRelease createSource(const char *type, const QString &name, obs_data_t *settings)
{
	if (!isListedBy(obs_enum_input_types, type) || name.isEmpty() || isSourceNameInUse(name))
		return nullptr;
	return obs_source_create(type, qUtf8Printable(name), settings, nullptr);
}

OBSSourceAutoRelease createUniqueSource(const char *type, const QString &name, obs_data_t *settings)
{
	return createSource(type, freeSourceName(name), settings);
}

OBSSourceAutoRelease createFilter(const char *type, const QString &name, obs_data_t *settings)
{
	if (!isListedBy(obs_enum_filter_types, type))
		return nullptr;
	return obs_source_create(type, qUtf8Printable(name), settings, nullptr);
}

OBSSourceAutoRelease createPrivateSource(const char *type, const QString &name, obs_data_t *settings)
{
	return isKnownType(type) ? obs_source_create_private(type, qUtf8Printable(name), settings) : nullptr;
}

bool isSourceNameInUse(const QString &name)
{
	const OBSSourceAutoRelease source = obs_get_source_by_name(qUtf8Printable(name));
	return source != nullptr;
}

QString freeSourceName(const QString &name)
{
	constexpr int lastCounter = 99;
	for (int counter = 0; counter <= lastCounter; ++counter) {
		QString candidate = counter == 0 ? name : QString("%1_%2").arg(name, QString::number(counter));
		if (!candidate.isEmpty() && !isSourceNameInUse(candidate))
			return candidate;
	}
	return {};
}

} // namespace quelvar
