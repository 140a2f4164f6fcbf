#include "e2e/driver/commands.hpp"
#include "support/render-source.hpp"

#include <obs-frontend-api.h>
#include <obs.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWidget>

namespace quelvar::test {
namespace {

QByteArray text(const QJsonObject &request, const char *key)
{
	return request[key].toString().toUtf8();
}

OBSDataAutoRelease settingsOf(const QJsonObject &request)
{
	return obs_data_create_from_json(QJsonDocument(request["settings"].toObject()).toJson());
}

OBSSourceAutoRelease sourceOf(const QJsonObject &request)
{
	OBSSourceAutoRelease source = obs_get_source_by_name(text(request, "name"));
	if (!source)
		throw std::runtime_error("No source named " + text(request, "name").toStdString());
	return source;
}

// The source as a scene collection would store it, and its present size.
QJsonValue describe(obs_source_t *source)
{
	const OBSDataAutoRelease saved = obs_save_source(source);
	QJsonObject description = QJsonDocument::fromJson(obs_data_get_json(saved)).object();
	description["width"] = static_cast<int>(obs_source_get_width(source));
	description["height"] = static_cast<int>(obs_source_get_height(source));
	return description;
}

QJsonValue describeCurrentScene(const QJsonObject &)
{
	const OBSSourceAutoRelease scene = obs_frontend_get_current_scene();
	return describe(scene);
}

// In studio mode, the scene being prepared.
QJsonValue describePreviewScene(const QJsonObject &)
{
	const OBSSourceAutoRelease scene = obs_frontend_get_current_preview_scene();
	if (!scene)
		throw std::runtime_error("No preview scene");
	return describe(scene);
}

QJsonValue addScene(const QJsonObject &request)
{
	const OBSSceneAutoRelease scene = obs_scene_create(text(request, "name"));
	return scene != nullptr;
}

QJsonValue addSource(const QJsonObject &request)
{
	const OBSSourceAutoRelease scene = obs_frontend_get_current_scene();
	const OBSSourceAutoRelease source =
		obs_source_create(text(request, "type"), text(request, "name"), settingsOf(request), nullptr);
	return obs_scene_add(obs_scene_from_source(scene), source) != nullptr;
}

// Makes a new group in the current scene.
QJsonValue moveIntoGroup(const QJsonObject &request)
{
	const OBSSourceAutoRelease sceneSource = obs_frontend_get_current_scene();
	obs_scene_t *scene = obs_scene_from_source(sceneSource);
	obs_sceneitem_t *item = obs_scene_find_source(scene, text(request, "name"));
	return obs_scene_insert_group(scene, text(request, "group"), &item, 1) != nullptr;
}

QJsonValue addFilter(const QJsonObject &request)
{
	const OBSSourceAutoRelease filter =
		obs_source_create(text(request, "type"), text(request, "filter"), settingsOf(request), nullptr);
	obs_source_filter_add(sourceOf(request), filter);
	return {};
}

QJsonValue updateSource(const QJsonObject &request)
{
	const OBSSourceAutoRelease source = sourceOf(request);
	obs_source_update(source, settingsOf(request));
	if (request.contains("volume"))
		obs_source_set_volume(source, static_cast<float>(request["volume"].toDouble()));
	if (request.contains("muted"))
		obs_source_set_muted(source, request["muted"].toBool());
	if (request.contains("mixers"))
		obs_source_set_audio_mixers(source, request["mixers"].toInt());
	if (request.contains("monitoring"))
		obs_source_set_monitoring_type(source, static_cast<obs_monitoring_type>(request["monitoring"].toInt()));
	return {};
}

// As in the advanced audio settings of OBS.
QJsonValue setMonitoringDevice(const QJsonObject &request)
{
	return obs_set_audio_monitoring_device(text(request, "name").constData(), text(request, "id").constData());
}

QJsonValue removeSource(const QJsonObject &request)
{
	obs_source_remove(sourceOf(request));
	return {};
}

QJsonValue openProperties(const QJsonObject &request)
{
	obs_frontend_open_source_properties(sourceOf(request));
	return {};
}

QJsonValue currentCollection(const QJsonObject &)
{
	char *name = obs_frontend_get_current_scene_collection();
	const QString copy = name;
	bfree(name);
	return copy;
}

// OBS's own counts: frames it rendered late, and frames of its output that it skipped for that.
QJsonValue frameCounts(const QJsonObject &)
{
	return QJsonObject{{"lagged", static_cast<qint64>(obs_get_lagged_frames())},
			   {"skipped", static_cast<qint64>(video_output_get_skipped_frames(obs_get_video()))},
			   {"total", static_cast<qint64>(obs_get_total_frames())}};
}

// These run events of their own, so they must not run inside the handler of the socket.
Commands::mapped_type deferred(void (*action)(const char *name))
{
	return [action](const QJsonObject &request) {
		QTimer::singleShot(0, [action, request] { action(text(request, "name")); });
		return QJsonValue();
	};
}

} // namespace

Commands obsCommands()
{
	return {
		{"scene", describeCurrentScene},
		{"preview_scene", describePreviewScene},
		{"add_scene", addScene},
		{"source", [](const QJsonObject &request) { return describe(sourceOf(request)); }},
		{"add_source", addSource},
		{"move_into_group", moveIntoGroup},
		{"add_filter", addFilter},
		{"update_source", updateSource},
		{"remove_source", removeSource},
		{"open_properties", openProperties},
		{"monitoring_device", setMonitoringDevice},
		{"render",
		 [](const QJsonObject &request) {
			 return renderSource(sourceOf(request)).save(request["file"].toString());
		 }},
		{"frames", frameCounts},
		{"collection", currentCollection},
		{"add_collection", deferred([](const char *name) { obs_frontend_add_scene_collection(name); })},
		{"switch_collection", deferred(obs_frontend_set_current_scene_collection)},
		{"add_profile", deferred(obs_frontend_create_profile)},
		{"quit",
		 deferred([](const char *) { static_cast<QWidget *>(obs_frontend_get_main_window())->close(); })},
	};
}

} // namespace quelvar::test
