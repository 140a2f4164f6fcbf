/*
 * Sends the front end's loading and exit events to the attached module and checks what it starts,
 * builds, saves and tears down. Each test stores its options through finishLoadingWith, which then
 * attaches the module and reports that loading has finished. Effects are read from the log, the
 * main window's children, a counter or the saved settings.
 */
#include "plugin/frontend-events.hpp"

#include "common/settings-store.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"

#include <QDialog>

namespace quelvar::test {
namespace {

struct FrontendEvents : ObsTest {
	void finishLoadingWith(std::initializer_list<const char *> options)
	{
		// Stored before the event is sent, so that its handler finds them in place.
		for (const char *option : options)
			SettingsStore().setBool(option, true);
		attachToFrontend(mainWindow.get());
		sendFrontendEvent(OBS_FRONTEND_EVENT_FINISHED_LOADING);
	}

	DialogScript dialogs;
};

TEST_F(FrontendEvents, OnlyTheChosenStartOptionsTakeEffect)
{
	finishLoadingWith({"WasActive", "AutoCompanion"});
	// Gives a delayed start time to happen; without it the missing log lines would prove nothing.
	runEventsFor(1s);
	EXPECT_TRUE(log.contains("直播伴侣"));
	EXPECT_FALSE(log.contains("启动音频输出"));
	EXPECT_FALSE(log.contains("虚拟摄像机"));
	EXPECT_EQ(mainWindow->findChild<QDialog *>(), nullptr) << "built although nothing needs it yet";
}

TEST_F(FrontendEvents, TheVirtualCameraIsStartedUnlessItRuns)
{
	// The front end's functions are plain pointers, so the lambdas cannot capture a local. A
	// static outlives the test, hence the reset.
	static int starts;
	starts = 0;
	api.start_virtualcam = [] { ++starts; };
	// Reports the camera as running after the first start, so the second loading event must leave
	// the count at 1.
	api.virtualcam_active = [] { return starts > 0; };
	setFrontend(api);

	finishLoadingWith({"AutoVirtualCam"});
	EXPECT_EQ(starts, 1);
	sendFrontendEvent(OBS_FRONTEND_EVENT_FINISHED_LOADING);
	EXPECT_EQ(starts, 1);
}

TEST_F(FrontendEvents, NothingOfTheModuleIsLeftToRunAfterTheExit)
{
	finishLoadingWith({"WasActive", "RememberState", "DesktopLyricEnabled"});
	// The dialog has to exist first, or its absence after the exit would say nothing.
	ASSERT_NE(mainWindow->findChild<QDialog *>(), nullptr);

	sendFrontendEvent(OBS_FRONTEND_EVENT_EXIT);
	EXPECT_EQ(mainWindow->findChild<QDialog *>(), nullptr);
	runEventsFor(1s);
	EXPECT_FALSE(log.contains("启动音频输出"));
}

TEST_F(FrontendEvents, AnOutputWhoseDeviceIsAbsentAtLoadingIsStillWantedAtTheNext)
{
	SettingsStore().setText("DeviceId", "unplugged");
	// Announced beforehand, since the box appears while the events below are being run.
	dialogs.expectBox("音频输出", "无法打开输出设备");
	finishLoadingWith({"WasActive", "RememberState"});
	runEventsFor(1s);
	sendFrontendEvent(OBS_FRONTEND_EVENT_EXIT);
	// The output never opened, yet the wish for it must survive the exit.
	EXPECT_EQ(savedSetting("WasActive"), "true");
}

} // namespace
} // namespace quelvar::test
