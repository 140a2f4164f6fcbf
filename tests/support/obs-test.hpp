#pragma once

#include "common/frontend.hpp"
#include "support/log-capture.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

#include <obs.hpp>
#include <util/util.hpp>

#include <QMainWindow>

namespace quelvar::test {

// Stands in for OBS's front end: a main window with a controls dock, a configuration file, and a filled table.
class FrontendTest : public testing::Test {
protected:
	FrontendTest();
	~FrontendTest() override;

	// Delivers the event to every callback that was added through the table.
	void sendFrontendEvent(obs_frontend_event event);

	// What was last saved, read back from the file. Empty when the key is missing.
	QString savedSetting(const char *key) const;

	LogCapture log;
	TestFolder folder;
	ConfigFile config;
	FrontendApi api; // In use from the start. After changing it, call setFrontend again.
	std::unique_ptr<QMainWindow> mainWindow;

private:
	std::vector<std::pair<obs_frontend_event_cb, void *>> eventCallbacks;
};

// The same over a running libobs, with OpenGL, audio, OBS's own plug-ins and a current scene that is on air.
// A source or a libobs allocation that outlives the test fails it. The main window is destroyed first, so
// make windows its children, and keep no libobs object in a member of the fixture beyond TearDown.
class ObsTest : public FrontendTest {
protected:
	static constexpr int canvasWidth = 640;
	static constexpr int canvasHeight = 360;
	static constexpr int framesPerSecond = 30;

	void SetUp() override;
	void TearDown() override;

	// Returns once the graphics thread has ticked every source this many more times.
	static void waitForFrames(int count);

	// The names of a scene's or a group's items, from the bottom to the top.
	static QStringList itemNames(obs_scene_t *scene);

	OBSSceneAutoRelease scene;
};

} // namespace quelvar::test
