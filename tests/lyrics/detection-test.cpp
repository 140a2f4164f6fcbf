/*
 * Opens fake player windows under chosen executable names, runs one detection pass over the
 * desktop and compares the names and window ids that the facade reports with the windows opened.
 * The fixture makes a new facade for each test but shares the singleton manager, and a pass has to
 * run before new windows show up in the facade's answer. The last test opens no window and hands
 * candidates straight to the chooser.
 */
#include "lyrics/desktop-lyric-manager.hpp"

#include "support/fake-player.hpp"
#include "support/qt.hpp"

#include <list>

namespace quelvar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

struct Detection : testing::Test {
	DesktopLyricManagerQV facade{nullptr};
	LyricWindowManager &manager = LyricWindowManager::instance();

	// Polls once by hand, so the result does not hang on a timer. It reads foundWindow unchecked,
	// and so counts on the facade listing only rules that hold a window.
	std::vector<std::pair<QString, platform::WindowId>> detect()
	{
		manager.performDetection();
		std::vector<std::pair<QString, platform::WindowId>> found;
		for (const DetectedLyricPlayer &player : facade.getDetectedPlayers())
			found.emplace_back(player.displayName, player.rule->foundWindow->hwnd);
		return found;
	}
};

TEST_F(Detection, EachRuleFindsItsPlayer)
{
	const struct {
		const char *name, *executable, *className, *title;
	} players[] = {
		{"QQ音乐", "QQMusic.exe", "TXGuiFoundation", "桌面歌词"},
		{"网易云音乐", "CloudMusic.EXE", "DesktopLyrics", "桌面歌词"},
		{"酷狗音乐", "KuGou.v2.exe", "kugou_ui", "小星星 - 桌面歌词 - 酷狗音乐 2"},
		{"酷我音乐", "kwmusic.exe", "KwDeskLyricTopWnd", ""},
		{"全民K歌", "WeSing.exe", "ATL:0053A2C0", "clyricrenderwnd"},
		{"全民K歌(评分)", "WeSing.exe", "ATL:0053A2F8", "CScoreWnd"},
		{"汽水音乐", "SodaMusic.exe", "Chrome_WidgetWin_1", "桌面歌词"},
	};
	std::list<FakePlayer> running;
	decltype(detect()) expected;
	for (const auto &[name, executable, className, title] : players) {
		// Earlier players stay open, so every pass must report all of them again, in the order of
		// this table. The two WeSing rows share an executable and differ only in class and title.
		expected.emplace_back(name, running.emplace_back(executable, TestWindow::Look{className, title}).id());
		EXPECT_EQ(detect(), expected);
	}

	// A second window for a player already found: the answer must move to the newer one.
	const FakePlayer inFront("kwmusic.exe", {"KwDeskLyricTopWnd", ""});
	EXPECT_THAT(detect(), testing::Contains(Pair("酷我音乐", inFront.id())));

	running.clear();
	EXPECT_EQ(facade.getDetectedPlayers().size(), 1) << "closed windows count no longer, even before the next poll";
}

TEST_F(Detection, PassesOverNearMisses)
{
	// Each row comes close to a rule: "desktoplyrics" differs from the accepted class in case,
	// "KwDeskLyricTopWnd2" by one character at the end.
	const FakePlayer misses[] = {
		{"QQMusic.exe", {"TXGuiFoundation", "QQ音乐"}},
		{"QQMusicHelper.exe", {"TXGuiFoundation", "桌面歌词"}},
		{"cloudmusic.exe", {"desktoplyrics", "桌面歌词"}},
		{"KuGou.exe", {"kugou_ui", "桌面歌词"}},
		{"kwmusic.exe", {"KwDeskLyricTopWnd2", ""}},
		{"WeSing.exe", {"atl:0053A2C0", "CLyricRenderWnd"}},
		{"Other.exe", {"ATL:0053A2F8", "CScoreWnd"}},
		{"SodaMusic.exe", {"Chrome_WidgetWin_1", "汽水音乐"}},
		{"chrome.exe", {"Chrome_WidgetWin_1", "歌词"}},
	};
	EXPECT_THAT(detect(), IsEmpty());
}

TEST_F(Detection, StaysWithAToolWindowAfterChangingItsStyle)
{
	const FakePlayer player("SodaMusic.exe",
				{.className = "Chrome_WidgetWin_1", .title = "bar", .toolWindow = true});
	// The title says nothing, so the tool window style has to win this window. Detection then
	// takes that style away, and the second pass must keep the window without it.
	EXPECT_THAT(detect(), ElementsAre(Pair("汽水音乐", player.id())));
	ASSERT_TRUE(waitUntil([&] { return !platform::windowStyle(player.id()).toolWindow; }));
	EXPECT_THAT(detect(), ElementsAre(Pair("汽水音乐", player.id())));
}

TEST_F(Detection, SurvivesRulesThatAreDestroyedDuringAPoll)
{
	// A second facade registers seven rules of its own, hence 14. The handler destroys it while
	// performDetection is still running, which must leave the first seven usable.
	auto second = std::make_unique<DesktopLyricManagerQV>(nullptr);
	EXPECT_EQ(manager.registeredRules().size(), 14);

	facade.startDetection();
	QObject::connect(&facade, &DesktopLyricManagerQV::detectionStatusChanged, [&] { second.reset(); });
	manager.performDetection();
	EXPECT_EQ(manager.registeredRules().size(), 7);
}

TEST(SodaChoice, GoesByTitleThenShapeAndStyle)
{
	const auto window = [](const char *title, int width, int height, platform::WindowStyle style = {}) {
		// The candidates share the id 1, so only their place in the list tells them apart.
		return SodaCandidate{{1, "Chrome_WidgetWin_1", title}, {width, height}, style};
	};
	const SodaCandidate untitled = window("", 201, 100);
	const platform::WindowStyle layered = {.layered = true};
	constexpr int none = -1;
	// The sizes sit on both sides of the limits. Accepted are 201 wide, 21 and 199 high, and 399
	// by 199, just over two to one; refused are 200 wide, 20 high, 200 high, and 300 by 150,
	// exactly two to one.
	const std::pair<QList<SodaCandidate>, int> cases[] = {
		{{}, none},
		{{window("汽水音乐", 1200, 800), window("桌面歌词", 5, 900)}, 1},
		{{window("a", 201, 100, layered), window("歌词", 800, 100)}, 0},
		{{untitled, window("a", 201, 21, {.topmost = true})}, 1},
		{{untitled, window("a", 399, 199, {.toolWindow = true})}, 1},
		{{window("a", 201, 100), untitled, untitled}, 1},
		{{window("a", 800, 100, {.appWindow = true})}, none},
		{{window("", 200, 50, layered), window("", 800, 20, layered), window("", 800, 200, layered),
		  window("", 300, 150, layered)},
		 none},
	};
	for (const auto &each : cases) {
		const SodaCandidate *chosen = chooseSodaWindow(each.first);
		// The subtraction needs a pointer into the very list that was passed, not into a copy.
		EXPECT_EQ(chosen ? chosen - each.first.constData() : none, each.second) << "case " << &each - cases;
	}
}

} // namespace
} // namespace quelvar::test
