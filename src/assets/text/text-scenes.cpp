/*
 * Puts streaming-text sources into OBS scenes, updates them there, and removes the browser sources
 * that show a given file. Adding works on the current scene, updating on the scene passed in, and
 * removal on all scenes. Items are first collected into lists of references and then filtered by
 * source type, so changing a scene does not disturb the loop over it.
 */
#include "assets/text/text-scenes.hpp"

#include "common/log.hpp"
#include "common/scene.hpp"
#include "streamtext/item-settings.hpp"
#include "streamtext/keys.hpp"

#include <QDir>

#include <vector>

namespace quelvar {
namespace {

// Collected first, so that the work is done outside the lock that libobs holds while it enumerates.
std::vector<OBSSource> allScenes()
{
	std::vector<OBSSource> scenes;
	obs_enum_scenes(
		[](void *list, obs_source_t *scene) {
			// A group is a scene to libobs as well, so it has to be left out explicitly.
			if (!obs_source_is_group(scene))
				static_cast<std::vector<OBSSource> *>(list)->emplace_back(scene);
			return true;
		},
		&scenes);
	return scenes;
}

std::vector<OBSSceneItem> itemsOfType(obs_scene_t *scene, const char *type)
{
	std::vector<OBSSceneItem> items = itemsOf(scene);
	// The unversioned id also matches sources whose full id carries a version suffix such as
	// "_v2".
	std::erase_if(items, [type](obs_sceneitem_t *item) {
		return qstrcmp(obs_source_get_unversioned_id(obs_sceneitem_get_source(item)), type) != 0;
	});
	return items;
}

OBSSourceAutoRelease createNumberedSource(const QString &name, obs_data_t *settings)
{
	constexpr int lastCounter = 99;
	// Each null result moves on to the next name, whatever its cause. If "A" and "A 1" fail, "A 2"
	// is tried; after "A 99" the result is null.
	OBSSourceAutoRelease source = createSource(streamingTextSourceId, name, settings);
	for (int counter = 1; !source && counter <= lastCounter; ++counter)
		source = createSource(streamingTextSourceId, name + ' ' + QString::number(counter), settings);
	return source;
}

void updateStreamingTextSceneItem(obs_sceneitem_t *sceneItem, const StreamingTextConfig &item)
{
	obs_source_t *source = obs_sceneitem_get_source(sceneItem);
	obs_source_update(source, makeStreamingTextSettings(item));
	assetLog.info("已更新 GDI+ 流光字源: '%s'", obs_source_get_name(source));
}

bool showsFile(obs_source_t *browser, const QString &path)
{
	const OBSDataAutoRelease settings = obs_source_get_settings(browser);
	// Separators and case are levelled on both sides, so on Windows "C:/a/x.html" matches
	// "c:\a\X.html".
	const QString shown = QDir::toNativeSeparators(obs_data_get_string(settings, "local_file"));
	return shown.compare(QDir::toNativeSeparators(path), Qt::CaseInsensitive) == 0;
}

} // namespace

TextAddition addStreamingTextSource(const QString &name, const StreamingTextConfig &item)
{
	const CurrentScene scene;
	if (!scene) {
		// A source without a scene and no source at all are logged differently, but both return
		// Failed.
		assetLog.error("%s", scene.source() ? "无法从源获取场景" : "无法获取当前场景");
		return TextAddition::Failed;
	}

	const OBSSourceAutoRelease source = createNumberedSource(name, makeStreamingTextSettings(item));
	if (!source) {
		assetLog.error("无法创建流光字源: %s", qUtf8Printable(name));
		return TextAddition::NotCreated;
	}
	// The scene takes its own reference. The one held here is released on return, which also frees
	// the source if adding failed.
	if (!obs_scene_add(scene.get(), source)) {
		assetLog.error("无法添加流光字源到场景");
		return TextAddition::Failed;
	}
	assetLog.info("流光字源已添加到场景: %s (effect=%s)", obs_source_get_name(source), qUtf8Printable(item.effect));
	return TextAddition::Added;
}

int updateStreamingTextSources(obs_scene_t *scene, const StreamingTextConfig &item)
{
	int count = 0;
	for (const OBSSceneItem &sceneItem : itemsOfType(scene, streamingTextSourceId)) {
		updateStreamingTextSceneItem(sceneItem, item);
		++count;
	}
	if (count > 0)
		assetLog.info("已更新 %d 个 GDI+ 流光字源", count);
	return count;
}

// Counts scene items and not sources: one browser source placed in two scenes counts as 2.
int removeStreamingTextReferences(const QString &path)
{
	int count = 0;
	for (const OBSSource &scene : allScenes()) {
		for (const OBSSceneItem &sceneItem : itemsOfType(obs_scene_from_source(scene), "browser_source")) {
			obs_source_t *source = obs_sceneitem_get_source(sceneItem);
			if (!showsFile(source, path))
				continue;
			assetLog.info("删除引用此文件的源: '%s' (%s)", obs_source_get_name(source),
				      obs_source_get_id(source));
			obs_sceneitem_remove(sceneItem);
			++count;
		}
	}
	return count;
}

} // namespace quelvar
