#pragma once

#include "platform/desktop-windows.hpp"

#include <memory>
#include <span>

namespace quelvar::platform {

// A bitmap that windows are captured into. It belongs to the thread that made it.
class WindowBitmap {
public:
	// Null when the size is empty or the system refuses it.
	static std::unique_ptr<WindowBitmap> create(WindowSize size);

	virtual ~WindowBitmap() = default;

	virtual WindowSize size() const = 0;
	// Rows from the top, as 0x??RRGGBB.
	virtual std::span<const std::uint32_t> pixels() const = 0;

	// Also captures what other windows cover. Blocks for as long as the window's owner hangs.
	virtual bool print(WindowId window, WindowArea area) = 0;
	// Draws the mouse cursor where it now is over that area.
	virtual void drawCursor(WindowId window, WindowArea area) = 0;
};

} // namespace quelvar::platform
