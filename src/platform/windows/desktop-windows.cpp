#include "platform/desktop-windows.hpp"

#include "platform/windows/handle.hpp"
#include "platform/windows/hwnd.hpp"
#include "platform/windows/wide.hpp"

#include <filesystem>
#include <iterator>

namespace quelvar::platform {
namespace {

template <typename Read>
std::string textOf(HWND window, Read read)
{
	wchar_t text[1024];
	const int length = read(window, text, static_cast<int>(std::size(text)));
	return fromWide({text, static_cast<size_t>(length)});
}

BOOL CALLBACK listIfVisible(HWND window, LPARAM list)
{
	if (!IsWindowVisible(window))
		return TRUE;

	// For a window of this process, GetWindowText would wait for that window's thread.
	DesktopWindow listed = {reinterpret_cast<WindowId>(window), textOf(window, GetClassNameW),
				textOf(window, InternalGetWindowText)};
	if (!listed.className.empty())
		reinterpret_cast<std::vector<DesktopWindow> *>(list)->push_back(std::move(listed));
	return TRUE;
}

} // namespace

std::vector<DesktopWindow> visibleWindows()
{
	std::vector<DesktopWindow> windows;
	EnumWindows(listIfVisible, reinterpret_cast<LPARAM>(&windows));
	return windows;
}

bool windowExists(WindowId window)
{
	return IsWindow(toHwnd(window));
}

bool isWindowVisible(WindowId window)
{
	return IsWindowVisible(toHwnd(window));
}

WindowSize windowSize(WindowId window, WindowArea area)
{
	RECT box;
	if (!(area == WindowArea::Client ? GetClientRect : GetWindowRect)(toHwnd(window), &box))
		return {};
	return {box.right - box.left, box.bottom - box.top};
}

WindowStyle windowStyle(WindowId window)
{
	const LONG_PTR style = GetWindowLongPtrW(toHwnd(window), GWL_EXSTYLE);
	return {
		.topmost = (style & WS_EX_TOPMOST) != 0,
		.layered = (style & WS_EX_LAYERED) != 0,
		.toolWindow = (style & WS_EX_TOOLWINDOW) != 0,
		.appWindow = (style & WS_EX_APPWINDOW) != 0,
	};
}

std::string windowExecutable(WindowId window)
{
	DWORD processId = 0;
	GetWindowThreadProcessId(toHwnd(window), &processId);

	// The limited right is granted also for a program that runs as administrator.
	const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
	wchar_t path[1024];
	DWORD length = static_cast<DWORD>(std::size(path));
	if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &length))
		return {};
	return fromWide(std::filesystem::path(path).filename().native());
}

void makeAppWindow(WindowId window)
{
	// Changing a style waits for the window's thread without a time limit, so first see that it answers.
	constexpr UINT patienceInMilliseconds = 500;
	const HWND hwnd = toHwnd(window);
	if (!SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, patienceInMilliseconds, nullptr))
		return;

	const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
	SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (style & ~LONG_PTR{WS_EX_TOOLWINDOW}) | WS_EX_APPWINDOW);
}

std::map<std::string, std::string> extraCaptureSettings(const DesktopWindow &)
{
	return {};
}

} // namespace quelvar::platform
