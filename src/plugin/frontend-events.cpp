#include "plugin/frontend-events.hpp"

#include "common/frontend.hpp"
#include "common/log.hpp"
#include "common/settings-store.hpp"
#include "plugin/companion.hpp"
#include "ui/quelvar-widget.hpp"
#include "ui/settings-dialog.hpp"

#include <QTimer>

namespace quelvar {
namespace {

constexpr std::chrono::milliseconds resumeDelay(500);

// The main window owns it.
QPointer<QuelvarWidget> widget;

void resumeAudioOutput()
{
	widget->resumeAudioOutput();
}

void startVirtualCamera()
{
	const FrontendApi &api = frontend();
	if (api.virtualcam_active && api.virtualcam_active())
		return;
	shellLog.info("自动启动虚拟摄像机...");
	if (api.start_virtualcam)
		api.start_virtualcam();
}

void onFinishedLoading()
{
	shellLog.info("OBS 加载完成，检查记忆启动设置...");
	const SettingsStore settings;
	if (!settings)
		return;

	if (settings.getBool("RememberState") && settings.getBool("WasActive"))
		QTimer::singleShot(resumeDelay, widget.data(), resumeAudioOutput);
	// Lyric detection lives in the settings dialog. Otherwise the dialog waits until it is first opened: building
	// it under OBS's style sheet would be most of what the module adds to OBS's loading time.
	if (settings.getBool("DesktopLyricEnabled"))
		QTimer::singleShot(resumeDelay, widget->ensureSettingsDialog(),
				   &QuelvarSettingsDialog::resumeLyricDetection);
	if (settings.getBool("AutoVirtualCam"))
		startVirtualCamera();
	if (settings.getBool("AutoCompanion"))
		launchCompanion();
}

void onExit()
{
	shellLog.info("OBS 正在退出，保存当前状态并停止音频输出...");
	SettingsStore().setBool("WasActive", widget->isWanted());
	widget->stopAudioOutput();

	// The module's windows and timers go now, while libobs and the front end are there for their destructors.
	delete widget;
}

void onFrontendEvent(obs_frontend_event event, void *)
{
	if (!widget)
		return;
	if (event == OBS_FRONTEND_EVENT_FINISHED_LOADING)
		onFinishedLoading();
	else if (event == OBS_FRONTEND_EVENT_EXIT)
		onExit();
}

} // namespace

void attachToFrontend(QWidget *mainWindow)
{
	widget = new QuelvarWidget(mainWindow);
	frontend().add_event_callback(onFrontendEvent, nullptr);
}

} // namespace quelvar
