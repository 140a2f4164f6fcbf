/*
 * Adds video and image files to the current scene as new sources. Both public functions fill in
 * the settings and leave the rest to addToScene, which finds the scene, creates the source under a
 * free name and logs what fails. A video then gets its volume, monitoring and, if wanted, its
 * stretch to the canvas, which need the finished source or item.
 */
#include "assets/import/media-import.hpp"

#include "common/log.hpp"
#include "common/scene.hpp"

namespace quelvar {
namespace {

struct SourceType {
	const char *id;
	const char *cannotCreate;
	const char *cannotAdd;
};

constexpr SourceType mediaSource = {"ffmpeg_source", "无法创建媒体源", "无法添加媒体源到场景"};
constexpr SourceType imageSource = {"image_source", "无法创建图片源", "无法添加图片源到场景"};

obs_sceneitem_t *addToScene(const SourceType &type, const QString &name, obs_data_t *settings)
{
	// The scene is checked first, so that no source is created without a place to go.
	const CurrentScene scene;
	if (!scene) {
		assetLog.error("%s", scene.source() ? "无法从源获取场景" : "无法获取当前场景");
		return nullptr;
	}
	const OBSSourceAutoRelease source = createUniqueSource(type.id, name, settings);
	if (!source) {
		assetLog.error("%s: %s", type.cannotCreate, qUtf8Printable(name));
		return nullptr;
	}
	// The scene's item keeps the source alive after the local reference is released. The returned
	// pointer is only borrowed from the scene.
	obs_sceneitem_t *item = obs_scene_add(scene.get(), source);
	if (!item)
		assetLog.error("%s", type.cannotAdd);
	return item;
}

void stretchToCanvas(obs_sceneitem_t *item)
{
	obs_video_info video;
	// Without video information the canvas size is unknown, and the item keeps its own size.
	if (!obs_get_video_info(&video))
		return;

	vec2 origin;
	vec2 canvas;
	vec2_zero(&origin);
	vec2_set(&canvas, static_cast<float>(video.base_width), static_cast<float>(video.base_height));
	// Stretching ignores the aspect ratio: a 1000 x 1000 video fills a 1920 x 1080 canvas from
	// edge to edge.
	obs_sceneitem_set_bounds_type(item, OBS_BOUNDS_STRETCH);
	obs_sceneitem_set_bounds(item, &canvas);
	obs_sceneitem_set_pos(item, &origin);
	// The position names the item's top left corner only with this alignment. Centred, the item
	// would lie around the origin, mostly off the canvas.
	obs_sceneitem_set_alignment(item, OBS_ALIGN_TOP | OBS_ALIGN_LEFT);
	obs_sceneitem_set_bounds_alignment(item, OBS_ALIGN_CENTER);
}

} // namespace

obs_sceneitem_t *addVideoToScene(const QString &name, const QString &file, const MediaDefaults &defaults)
{
	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "local_file", qUtf8Printable(file));
	obs_data_set_bool(settings, "is_local_file", true);
	obs_data_set_bool(settings, "looping", defaults.looping);
	obs_sceneitem_t *item = addToScene(mediaSource, name, settings);
	if (!item)
		return nullptr;

	obs_source_t *source = obs_sceneitem_get_source(item);
	// The default is a percentage and OBS takes a factor, so 80 becomes 0.8.
	obs_source_set_volume(source, static_cast<float>(defaults.volume) / 100.0F);
	// The stored number is cast as it is, so it has to match the values of OBS's enum.
	obs_source_set_monitoring_type(source, static_cast<obs_monitoring_type>(defaults.monitoringType));
	if (defaults.stretchToScreen)
		stretchToCanvas(item);
	return item;
}

obs_sceneitem_t *addImageToScene(const QString &name, const QString &file)
{
	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "file", qUtf8Printable(file));
	return addToScene(imageSource, name, settings);
}

} // namespace quelvar
