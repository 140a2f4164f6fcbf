/*
 * Shows a real Win32 window on a thread of its own, while the test drives it from another. The
 * thread creates the window, hands its handle back through a promise and runs the message loop
 * that the test's calls rely on, until the destructor's WM_CLOSE ends it. Apart from that, handle
 * values are used to notice leaks.
 */
#include "support/test-window.hpp"

#include "platform/windows/wide.hpp"

#include <windows.h>

#include <algorithm>
#include <future>
#include <thread>

namespace quelvar::test {
namespace {

void paint(HWND window, HDC context)
{
	RECT all;
	GetClientRect(window, &all);
	FillRect(context, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

	// FillRect leaves out the right and bottom edges, so an end of 10 + 20 = 30 fills pixels 10 to
	// 29.
	constexpr int end = TestWindow::squareAt + TestWindow::squareSize;
	constexpr uint32_t colour = TestWindow::squareColour;
	const RECT square = {TestWindow::squareAt, TestWindow::squareAt, end, end};
	// The constant has red in its highest byte, COLORREF in its lowest: 0x204080 becomes 0x804020.
	SetDCBrushColor(context, RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
	FillRect(context, &square, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

	const std::wstring_view text = L"Twinkle, twinkle, little star";
	SetBkMode(context, TRANSPARENT);
	SetTextColor(context, RGB(255, 255, 255));
	TextOutW(context, TestWindow::textLeft, TestWindow::squareAt, text.data(), static_cast<int>(text.size()));
}

LRESULT CALLBACK onMessage(HWND window, UINT message, WPARAM first, LPARAM second)
{
	// Both messages carry the device context in their first parameter. WM_PAINT needs no case,
	// because its default handling asks for the background to be erased, and that draws
	// everything.
	if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
		paint(window, reinterpret_cast<HDC>(first));
		return TRUE;
	}
	// Makes GetMessageW return 0, which ends the thread's loop.
	if (message == WM_DESTROY)
		PostQuitMessage(0);
	return DefWindowProcW(window, message, first, second);
}

void runWindow(const TestWindow::Look &look, std::promise<HWND> shown)
{
	const std::wstring className = platform::toWide(look.className);
	WNDCLASSW kind{};
	kind.lpfnWndProc = onMessage;
	kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
	kind.lpszClassName = className.c_str();
	// For a class name that is already registered this fails, and the window uses the class that
	// is there.
	RegisterClassW(&kind);

	const DWORD style = (look.toolWindow ? WS_EX_TOOLWINDOW : 0) | (look.topmost ? WS_EX_TOPMOST : 0);
	// The window is created here because its messages go to the thread that made it.
	shown.set_value(CreateWindowExW(style, className.c_str(), platform::toWide(look.title).c_str(),
					WS_POPUP | WS_VISIBLE, 100, 100, look.size.width, look.size.height, nullptr,
					nullptr, nullptr, nullptr));
	for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
		DispatchMessageW(&message);
}

// Free slots are used first, so the highest of a batch of new handles shows how full their table is.
template <typename Make, typename Release>
size_t highestSlot(Make make, Release release)
{
	// The whole batch exists before the first release; otherwise one slot would be used again and
	// again.
	std::vector<decltype(make())> batch(64);
	std::ranges::generate(batch, make);
	size_t highest = 0;
	for (const auto handle : batch) {
		// The low word of a GDI or user handle is its index in the table; the high word changes as
		// slots are reused.
		highest = std::max<size_t>(highest, LOWORD(handle));
		release(handle);
	}
	return highest;
}

} // namespace

struct TestWindow::Native {
	HWND window;
	std::thread thread;
};

TestWindow::TestWindow(const Look &look) : native(std::make_unique<Native>())
{
	std::promise<HWND> shown;
	std::future<HWND> window = shown.get_future();
	// The thread gets its own copy of the look, so the caller's may go away.
	native->thread = std::thread(runWindow, look, std::move(shown));
	// Blocks until the window has been created.
	native->window = window.get();
}

TestWindow::~TestWindow()
{
	// A window can be destroyed only by its own thread, so this asks that thread to do it. The
	// join then waits for the loop to end.
	PostMessageW(native->window, WM_CLOSE, 0, 0);
	native->thread.join();
}

platform::WindowId TestWindow::id() const
{
	return reinterpret_cast<platform::WindowId>(native->window);
}

void TestWindow::resize(platform::WindowSize size)
{
	// From another thread this call waits until the window's thread has handled the change.
	SetWindowPos(native->window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
}

void TestWindow::hide()
{
	ShowWindow(native->window, SW_HIDE);
}

void TestWindow::putCursorAt(int x, int y)
{
	POINT point = {x, y};
	// The window has no frame and sits at 100, 100, so the point 5, 5 becomes 105, 105 on the
	// screen.
	ClientToScreen(native->window, &point);
	SetCursorPos(point.x, point.y);
}

// Wine does not implement the calls that count GDI, user and kernel handles.
size_t handlesInUse()
{
	// The sum of three tables' marks means little alone; compare two calls.
	return highestSlot([] { return CreateSolidBrush(0); }, DeleteObject) + highestSlot(CreateMenu, DestroyMenu) +
	       highestSlot([] { return CreateEventW(nullptr, FALSE, FALSE, nullptr); }, CloseHandle);
}

} // namespace quelvar::test
