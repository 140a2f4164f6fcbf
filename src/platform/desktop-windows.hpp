#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Other programs' top-level windows. Any thread may call these, and only makeAppWindow waits for a window's
// owner. A window can close at any moment; one that is gone answers with false, zero or empty text.
namespace quelvar::platform {

using WindowId = std::uintptr_t; // Never 0.

struct DesktopWindow {
	WindowId id = 0;
	std::string className;
	std::string title;
};

enum class WindowArea { Client, Whole };

struct WindowSize {
	int width = 0;
	int height = 0;

	bool isEmpty() const { return width <= 0 || height <= 0; }
	bool operator==(const WindowSize &) const = default;
};

struct WindowStyle {
	bool topmost = false;
	bool layered = false;
	bool toolWindow = false;
	bool appWindow = false;
};

// From the front to the back.
std::vector<DesktopWindow> visibleWindows();

bool windowExists(WindowId window);
bool isWindowVisible(WindowId window);
WindowSize windowSize(WindowId window, WindowArea area);
WindowStyle windowStyle(WindowId window);

// The file name of the owner's program. Empty when the process cannot be queried.
std::string windowExecutable(WindowId window);

// Turns a tool window into one with a task-bar button. Leaves it alone when its owner does not answer.
void makeAppWindow(WindowId window);

// The settings that OBS's own window capture needs on this system, beyond those it takes on Windows.
std::map<std::string, std::string> extraCaptureSettings(const DesktopWindow &window);

} // namespace quelvar::platform
