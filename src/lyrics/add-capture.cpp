#include "lyrics/add-capture.hpp"

#include "common/log.hpp"
#include "common/scene.hpp"
#include "lyrics/capture-source.hpp"
#include "lyrics/window-setting.hpp"
#include "platform/host.hpp"

#include <QRegularExpression>

namespace quelvar {
namespace {

// Of the methods of OBS's window capture, only Windows Graphics Capture sees layered windows.
constexpr int graphicsCaptureMethod = 2;
// By default OBS's window capture needs the class to match. Going by the program would take any of its windows, the
// main one too, while the lyrics are closed; this needs the title to match.
constexpr int titlePriority = 1;

OBSDataAutoRelease captureSettings(const LyricRule &rule)
{
	const auto &[hwnd, className, title] = *rule.foundWindow;
	const WindowSetting window = {title, className, getWindowExeName(hwnd)};

	OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_bool(settings, "client_area", false);
	obs_data_set_bool(settings, "cursor", false);
	if (rule.usePrintWindowSource) {
		obs_data_set_string(settings, "window", qUtf8Printable(window.toPlainString()));
		return settings;
	}

	obs_data_set_string(settings, "window", qUtf8Printable(window.toEscapedString()));
	obs_data_set_int(settings, "method", graphicsCaptureMethod);
	if (isNamedAfterAnAddress(className))
		obs_data_set_int(settings, "priority", titlePriority);
	for (const auto &[key, value] :
	     platform::extraCaptureSettings({hwnd, className.toStdString(), title.toStdString()}))
		obs_data_set_string(settings, key.c_str(), value.c_str());
	return settings;
}

QString failure(const char *reason)
{
	lyricLog.warning("%s", reason);
	return {};
}

} // namespace

bool isSourceNameInCurrentScene(const QString &name)
{
	const CurrentScene scene;
	if (!scene)
		return false;

	QStringList names;
	for (const OBSSceneItem &item : itemsOf(scene.get()))
		names.append(obs_source_get_name(obs_sceneitem_get_source(item)));
	return names.indexOf(QRegularExpression(QRegularExpression::escape(name) + "(_[1-9][0-9]?)?")) >= 0;
}

QString addLyricCapture(const LyricRule &rule, const QString &name)
{
	if (!rule.hasLiveWindow())
		return failure("无法添加窗口采集源：窗口无效");
	if (isSourceNameInCurrentScene(name)) {
		lyricLog.info("当前场景已存在同名源: %s", qUtf8Printable(name));
		return {};
	}

	const CurrentScene scene;
	if (!scene)
		return failure(scene.source() ? "无法获取场景对象" : "无法获取当前场景");

	const char *type =
		rule.usePrintWindowSource ? printWindowCaptureId : platform::hostFacts().windowCaptureSourceId.c_str();
	const OBSDataAutoRelease settings = captureSettings(rule);
	const OBSSourceAutoRelease source = createUniqueSource(type, name, settings);
	if (!source) {
		lyricLog.warning("创建采集源失败 (type=%s)", type);
		return {};
	}
	if (!obs_scene_add(scene.get(), source))
		return failure("添加源到场景失败");

	lyricLog.info("成功添加桌面歌词采集源: %s (type=%s, 窗口: %s)", obs_source_get_name(source), type,
		      obs_data_get_string(settings, "window"));
	return obs_source_get_name(source);
}

} // namespace quelvar
