#pragma once

#include "lyrics/frame-feed.hpp"
#include "lyrics/window-setting.hpp"
#include "platform/window-bitmap.hpp"

namespace quelvar {

struct CaptureSettings {
	WindowSetting window;
	bool showCursor = false;
	platform::WindowArea area = platform::WindowArea::Client;

	bool operator==(const CaptureSettings &) const = default;
};

// Finds the window that the settings name, stays with it while it is visible, and captures it.
class WindowGrabber {
public:
	explicit WindowGrabber(CaptureSettings settings) : settings(std::move(settings)) {}

	void grab(LyricFrame &frame);

private:
	bool capture();

	CaptureSettings settings;
	platform::WindowId hwnd = 0;
	std::unique_ptr<platform::WindowBitmap> bitmap;
};

} // namespace quelvar
