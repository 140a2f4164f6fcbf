/*
 * Checks the window functions against real windows: listing, describing, restyling and capturing
 * them. Windows of another process come from FakePlayer, those of this process from TestWindow.
 * Changes to a window take effect in their own time, so the tests poll for them before they
 * compare exact values.
 */
#include "platform/window-bitmap.hpp"
#include "support/fake-player.hpp"
#include "support/poll.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

using test::FakePlayer;
using test::pollUntil;
using test::TestWindow;
using testing::Contains;
using testing::Field;
using testing::FieldsAre;

// Counts rows from the top and drops the highest byte, which is no part of the colour.
uint32_t colourAt(const WindowBitmap &bitmap, int x, int y)
{
	return bitmap.pixels()[y * bitmap.size().width + x] & 0xFFFFFF;
}

bool isBlack(const WindowBitmap &bitmap, int left, int top, int side)
{
	uint32_t colours = 0;
	// Walks the square row by row: with a side of 16, step 17 is one right and one down. One pixel
	// that is not black leaves a bit set in the sum.
	for (int at = 0; at < side * side; ++at)
		colours |= colourAt(bitmap, left + at % side, top + at / side);
	return colours == 0;
}

TEST(DesktopWindows, DescribesAnotherProgramsWindow)
{
	FakePlayer player("Some.Player.exe", {"ATL:00C0", "歌词 #1: 星", {321, 45}});
	const WindowId id = player.id();

	EXPECT_THAT(visibleWindows(), Contains(FieldsAre(id, "ATL:00C0", "歌词 #1: 星")));
	EXPECT_EQ(windowExecutable(id), "Some.Player.exe");
	EXPECT_EQ(windowSize(id, WindowArea::Whole), (WindowSize{321, 45}));
	player.resize({500, 70});
	// The other process handles the resize itself, so the new size may come late.
	EXPECT_TRUE(pollUntil([&] { return windowSize(id, WindowArea::Client) == WindowSize{500, 70}; }));
}

TEST(DesktopWindows, ListsOnlyVisibleOnesAndTheFrontOneFirst)
{
	TestWindow front({.className = "front", .title = "", .topmost = true});
	const TestWindow back({"back", ""});
	// The window manager raises the front one in its own time, which on a busy machine is not at once.
	EXPECT_TRUE(pollUntil([&] { return windowStyle(front.id()).topmost; }));
	EXPECT_FALSE(windowStyle(back.id()).topmost);

	const auto listed = [&] {
		std::vector<DesktopWindow> windows = visibleWindows();
		// Other windows may be open on the desktop, so only the order of these two is compared.
		std::erase_if(windows,
			      [&](const DesktopWindow &each) { return each.id != front.id() && each.id != back.id(); });
		return windows;
	};
	EXPECT_TRUE(pollUntil([&] { return listed().size() == 2 && listed().front().id == front.id(); }));
	EXPECT_THAT(listed(),
		    testing::ElementsAre(FieldsAre(front.id(), "front", ""), FieldsAre(back.id(), "back", "")));

	// Hiding must take the window off the list without making it count as gone.
	front.hide();
	EXPECT_TRUE(windowExists(front.id()));
	EXPECT_FALSE(isWindowVisible(front.id()));
	EXPECT_THAT(visibleWindows(), testing::Not(Contains(Field(&DesktopWindow::id, front.id()))));
}

TEST(DesktopWindows, TurnsAnotherProgramsToolWindowIntoAnAppWindow)
{
	const FakePlayer player("tool.exe", {.className = "tool", .title = "tool", .toolWindow = true});
	// The third field is toolWindow and the last is appWindow; the change below must swap them and
	// leave the other two unset.
	EXPECT_THAT(windowStyle(player.id()), FieldsAre(false, false, true, false));

	ASSERT_TRUE(pollUntil([&] {
		// Asked again in every round, so a request that has no effect yet does not fail the test.
		makeAppWindow(player.id());
		return windowStyle(player.id()).appWindow;
	}));
	EXPECT_THAT(windowStyle(player.id()), FieldsAre(false, false, false, true));
}

// The captured windows are in this process, because Wine prints no others.
TEST(DesktopWindows, CapturesAWindowFromTheTopDown)
{
	const TestWindow window({"captured", "captured", {401, 60}});
	const auto bitmap = WindowBitmap::create({401, 60});
	ASSERT_TRUE(bitmap->print(window.id(), WindowArea::Client));

	EXPECT_EQ(bitmap->pixels().size(), 401U * 60);
	// The square covers 10 to 29 both ways. In a bitmap stored from the bottom up, row 10 would be
	// row 49 and these colours would not match.
	EXPECT_EQ(colourAt(*bitmap, 10, 10), TestWindow::squareColour);
	EXPECT_EQ(colourAt(*bitmap, 29, 29), TestWindow::squareColour);
	EXPECT_EQ(colourAt(*bitmap, 30, 30), 0U);
	EXPECT_FALSE(isBlack(*bitmap, TestWindow::textLeft, 0, 40));
	// An empty size gives no bitmap, so callers have to check for null.
	EXPECT_EQ(WindowBitmap::create({0, 60}), nullptr);
}

// These move the cursor, or count on ids and handles that no other test takes.

TEST(DesktopWindowsAlone, AWindowThatIsGoneAnswersWithNothing)
{
	// The player is a temporary and closes its window at the end of this statement, so the id is
	// stale from here on.
	const WindowId id = FakePlayer("gone.exe", {"gone", "gone"}).id();

	EXPECT_FALSE(windowExists(id));
	EXPECT_FALSE(isWindowVisible(id));
	EXPECT_TRUE(windowSize(id, WindowArea::Whole).isEmpty());
	EXPECT_EQ(windowExecutable(id), "");
	makeAppWindow(id);
	EXPECT_THAT(windowStyle(id), FieldsAre(false, false, false, false));
}

TEST(DesktopWindowsAlone, DrawsTheCursorAndLeaksNoHandleInThousandsOfCaptures)
{
	TestWindow window({"pointed at", "pointed at", {300, 100}});
	// Tells whether drawCursor changed the 16 by 16 square at this point, which must be black
	// beforehand. It also asks for the executable, so that the handles of that call are counted
	// below.
	const auto cursorIsAt = [&window](int x, int y) {
		const auto bitmap = WindowBitmap::create({300, 100});
		EXPECT_TRUE(bitmap->print(window.id(), WindowArea::Whole));
		EXPECT_TRUE(isBlack(*bitmap, x, y, 16));
		bitmap->drawCursor(window.id(), WindowArea::Whole);
		return !isBlack(*bitmap, x, y, 16) && !windowExecutable(window.id()).empty();
	};
	ASSERT_TRUE(pollUntil([&] {
		window.putCursorAt(280, 80);
		return cursorIsAt(280, 80);
	}));
	// The cursor is still at 280, 80, so drawing it must leave this square black.
	EXPECT_FALSE(cursorIsAt(100, 50));

	// Counted after the first captures, so that handles opened once and kept do not matter. One
	// leaked handle per capture would add 2000, far beyond the 200 allowed.
	const size_t before = test::handlesInUse();
	for (int capture = 0; capture < 2000; ++capture)
		ASSERT_TRUE(cursorIsAt(280, 80));
	EXPECT_LT(test::handlesInUse(), before + 200);
}

} // namespace
} // namespace quelvar::platform
