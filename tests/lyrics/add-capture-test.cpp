#include "lyrics/add-capture.hpp"

#include "common/scene.hpp"
#include "lyrics/capture-source.hpp"
#include "support/fake-player.hpp"
#include "support/obs-test.hpp"

#include <array>

namespace quelvar::test {
namespace {

using testing::ElementsAre;

struct AddCapture : ObsTest {
	const FakePlayer player{"Player.v2.exe", {"lyrics", "lyrics"}};
	QVWeSingLyricRule rule;

	AddCapture() { rule.foundWindow = {player.id(), "ATL:0053A2C0", "#3A %2"}; }

	static OBSDataAutoRelease settingsOf(const char *name, const char *expectedType)
	{
		const OBSSourceAutoRelease source = obs_get_source_by_name(name);
		EXPECT_STREQ(obs_source_get_id(source), expectedType);
		OBSDataAutoRelease settings = obs_source_get_settings(source);
		for (const char *key : {"client_area", "cursor"})
			EXPECT_TRUE(obs_data_has_user_value(settings, key) && !obs_data_get_bool(settings, key)) << key;
		return settings;
	}
};

TEST_F(AddCapture, EscapesTheWindowForObsButNotForOurOwnSource)
{
	EXPECT_EQ(addLyricCapture(rule, "theirs"), "theirs");
	const OBSDataAutoRelease theirs = settingsOf("theirs", platform::hostFacts().windowCaptureSourceId.c_str());
	EXPECT_STREQ(obs_data_get_string(theirs, "window"), "#223A %2:ATL#3A0053A2C0:Player.v2.exe");
	EXPECT_EQ(obs_data_get_int(theirs, "method"), 2);
	// Without a graphics card OBS's capture gets no picture, but it logs the window that it has found.
	EXPECT_TRUE(pollUntil([this] { return log.contains("title: lyrics"); }));

	registerPrintWindowCapture();
	rule.usePrintWindowSource = true;
	EXPECT_EQ(addLyricCapture(rule, "ours"), "ours");
	const OBSDataAutoRelease ours = settingsOf("ours", "qv_printwindow_capture");
	EXPECT_STREQ(obs_data_get_string(ours, "window"), "#3A %2:ATL:0053A2C0:Player.v2.exe");
	EXPECT_FALSE(obs_data_has_user_value(ours, "method"));
	EXPECT_THAT(itemNames(scene), ElementsAre("theirs", "ours"));
}

struct ObsWindow {
	QString className, title, program;
};

// What OBS's window capture may take, by its rating of windows: the priority names the one property that must
// match, ignoring case; the others only break ties between such windows.
bool obsMayTake(size_t priority, const ObsWindow &wanted, const ObsWindow &window)
{
	const auto matches = [&](QString ObsWindow::*property) {
		return (wanted.*property).compare(window.*property, Qt::CaseInsensitive) == 0;
	};
	return matches(std::array{&ObsWindow::className, &ObsWindow::title, &ObsWindow::program}.at(priority));
}

TEST_F(AddCapture, HasObsTakeOnlyTheLyricsWhenTheClassIsNamedAfterAnAddress)
{
	const char *type = platform::hostFacts().windowCaptureSourceId.c_str();
	rule.foundWindow->title = "CLyricRenderWnd";
	EXPECT_EQ(addLyricCapture(rule, "atl"), "atl");
	rule.foundWindow->className = "KwDeskLyricTopWnd";
	EXPECT_EQ(addLyricCapture(rule, "plain"), "plain");
	EXPECT_FALSE(obs_data_has_user_value(settingsOf("plain", type), "priority")); // OBS's default: the class

	const auto priority = static_cast<size_t>(obs_data_get_int(settingsOf("atl", type), "priority"));
	const ObsWindow wanted = {"ATL:0053A2C0", "CLyricRenderWnd", "WeSing.exe"};
	const struct {
		ObsWindow window;
		bool mayBeTaken;
	} windows[] = {
		{{"ATL:0053A2C0", "全民K歌", "WeSing.exe"}, false},
		{{"ATL:00541D70", "CScoreWnd", "WeSing.exe"}, false},
		{{"ATL:00762B18", "CLyricRenderWnd", "WeSing.exe"}, true}, // after a restart of the program
	};
	for (const auto &[window, mayBeTaken] : windows)
		EXPECT_EQ(obsMayTake(priority, wanted, window), mayBeTaken) << window.title.toStdString();
}

TEST_F(AddCapture, NumbersANameThatIsInUseElsewhereAndThenKnowsItAgain)
{
	const QString name = "全民K歌(评分)歌词";
	obs_scene_add(obs_sceneitem_group_get_scene(obs_scene_add_group(scene, qUtf8Printable(name + "组"))),
		      createSource("color_source", name, nullptr));
	EXPECT_FALSE(isSourceNameInCurrentScene(name));

	EXPECT_EQ(addLyricCapture(rule, name), name + "_1");
	EXPECT_TRUE(isSourceNameInCurrentScene(name));
	EXPECT_EQ(addLyricCapture(rule, name), "");
	EXPECT_THAT(itemNames(scene), ElementsAre(name + "组", name + "_1"));
}

TEST_F(AddCapture, LogsWhyItFailed)
{
	rule.usePrintWindowSource = true;
	EXPECT_EQ(addLyricCapture(rule, "歌词"), "");
	setFrontend({});
	EXPECT_EQ(addLyricCapture(rule, "歌词"), "");
	rule.foundWindow.reset();
	EXPECT_EQ(addLyricCapture(rule, "歌词"), "");

	EXPECT_THAT(log.lines().filter("warning: [ZelqoraOBS插件-桌面歌词] "),
		    ElementsAre(HasText("创建采集源失败 (type=qv_printwindow_capture)"), HasText("无法获取当前场景"),
				HasText("无法添加窗口采集源：窗口无效")));
	EXPECT_THAT(itemNames(scene), testing::IsEmpty());
}

} // namespace
} // namespace quelvar::test
