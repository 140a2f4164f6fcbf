/*
 * Puts a real X11 window on the screen for tests, with a class, title and states that the platform
 * code can find. The window is created and painted, gets its properties and is then mapped; the
 * constructor and resize return only when the platform functions report the result, because the
 * window manager acts in its own time. Requests go through tell with the checked variants of the
 * xcb calls.
 */
#include "support/test-window.hpp"

#include "platform/linux/x11.hpp"
#include "support/poll.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace quelvar::test {
namespace {

using namespace platform::x11;

template <typename Items>
void setProperty(xcb_window_t window, std::string_view name, xcb_atom_t type, const Items &items)
{
	// The format is the item size in bits, 8 for text and 32 for atoms or numbers, and the length
	// counts items. sizeof does not evaluate items[0], so an empty list is fine.
	tell(xcb_change_property_checked, XCB_PROP_MODE_REPLACE, window, atom(name), type, 8 * sizeof(items[0]),
	     items.size(), items.data());
}

// The picture is the window's background, so the server repaints it and no event loop is needed.
void paint(xcb_window_t window)
{
	// Larger than the window needs at first, since a background picture repeats where the window
	// outgrows it.
	const xcb_rectangle_t all = {0, 0, 2048, 512};
	const xcb_rectangle_t square = {TestWindow::squareAt, TestWindow::squareAt, TestWindow::squareSize,
					TestWindow::squareSize};
	const std::string_view text = "Twinkle, twinkle, little star";
	const xcb_pixmap_t picture = xcb_generate_id(connection());
	const xcb_gcontext_t pen = xcb_generate_id(connection());
	const auto use = [pen](uint32_t colour) { tell(xcb_change_gc_checked, pen, XCB_GC_FOREGROUND, &colour); };
	const uint32_t black = 0;

	// A background picture must have the depth of its window, which is copied from the root
	// window, so this needs a 24-bit screen.
	tell(xcb_create_pixmap_checked, 24, picture, window, all.width, all.height);
	tell(xcb_create_gc_checked, pen, picture, XCB_GC_BACKGROUND, &black);
	use(black);
	tell(xcb_poly_fill_rectangle_checked, picture, pen, 1, &all);
	use(TestWindow::squareColour);
	tell(xcb_poly_fill_rectangle_checked, picture, pen, 1, &square);
	use(0xFFFFFF);
	tell(xcb_image_text_8_checked, text.size(), picture, pen, TestWindow::textLeft, 25, text.data());
	tell(xcb_change_window_attributes_checked, window, XCB_CW_BACK_PIXMAP, &picture);
	tell(xcb_free_gc_checked, pen);
	// The server keeps the picture for as long as the window uses it as background; only our name
	// for it goes.
	tell(xcb_free_pixmap_checked, picture);
}

// The window manager does what it is asked in its own time.
template <typename Condition>
void await(Condition condition)
{
	if (!pollUntil(condition))
		throw std::runtime_error("The window manager did not follow");
}

} // namespace

struct TestWindow::Native {
	xcb_window_t window = xcb_generate_id(connection());
};

TestWindow::TestWindow(const Look &look) : native(std::make_unique<Native>())
{
	const xcb_window_t window = native->window;
	tell(xcb_create_window_checked, XCB_COPY_FROM_PARENT, window, rootWindow(), 0, 0, look.size.width,
	     look.size.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
	paint(window);

	std::vector<xcb_atom_t> states;
	if (look.toolWindow)
		states.push_back(atom("_NET_WM_STATE_SKIP_TASKBAR"));
	if (look.topmost)
		states.push_back(atom("_NET_WM_STATE_ABOVE"));
	// The 2 says that the decorations field, the third, is valid, and its 0 asks for none.
	// Likewise the 1 in noFocus marks the input field after it, whose 0 declines the focus.
	const std::vector<uint32_t> noFrame = {2, 0, 0, 0, 0};
	const std::vector<uint32_t> noFocus = {1, 0, 0, 0, 0, 0, 0, 0, 0};

	// Two strings, instance and class, each ended by a null character. These are appended one by
	// one because a literal would stop at the first.
	setProperty(window, "WM_CLASS", XCB_ATOM_STRING, std::string("instance") + '\0' + look.className + '\0');
	setProperty(window, "WM_HINTS", XCB_ATOM_WM_HINTS, noFocus);
	setProperty(window, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"), noFrame);
	setProperty(window, "_NET_WM_NAME", atom("UTF8_STRING"), look.title);
	setProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, std::vector{getpid()});
	// Set before mapping, as the window manager takes the initial states from the property when it
	// first manages the window.
	setProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM, states);
	tell(xcb_map_window_checked, window);
	await([this] { return std::ranges::count(platform::visibleWindows(), id(), &platform::DesktopWindow::id); });
}

TestWindow::~TestWindow()
{
	tell(xcb_destroy_window_checked, native->window);
}

platform::WindowId TestWindow::id() const
{
	return native->window;
}

void TestWindow::resize(platform::WindowSize size)
{
	const int values[] = {size.width, size.height};
	// The server expects the values in the order of the mask bits, width before height.
	tell(xcb_configure_window_checked, native->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
	await([&] { return platform::windowSize(id(), platform::WindowArea::Client) == size; });
}

void TestWindow::hide()
{
	tell(xcb_unmap_window_checked, native->window);
}

void TestWindow::putCursorAt(int x, int y)
{
	// Without a source window the pointer moves from wherever it is, to a point counted from this
	// window's corner.
	tell(xcb_warp_pointer_checked, XCB_WINDOW_NONE, native->window, 0, 0, 0, 0, x, y);
}

size_t handlesInUse()
{
	// Includes the descriptor that the listing itself opens, so only compare it with another such
	// count.
	return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd"));
}

} // namespace quelvar::test
