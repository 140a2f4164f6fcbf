#include "platform/window-bitmap.hpp"

#include "platform/linux/x11.hpp"

#include <xcb/composite.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstring>

namespace quelvar::platform {
namespace {

using namespace x11;

// The upper pixel is premultiplied by its alpha.
uint32_t blend(uint32_t upper, uint32_t lower)
{
	const uint32_t through = 255 - (upper >> 24);
	for (const int shift : {0, 8, 16})
		upper += (((lower >> shift) & 0xFF) * through / 255) << shift;
	return upper;
}

class ImageBuffer final : public WindowBitmap {
public:
	explicit ImageBuffer(WindowSize size) : dimensions(size), bits(static_cast<size_t>(size.width) * size.height)
	{
		// The server refuses the cursor to a client that has not named its version.
		ask(xcb_xfixes_query_version, xcb_xfixes_query_version_reply, 2, 0);
	}

	~ImageBuffer() override { keepOffScreen(XCB_WINDOW_NONE); }

	WindowSize size() const override { return dimensions; }
	std::span<const uint32_t> pixels() const override { return bits; }

	bool print(WindowId window, WindowArea) override
	{
		keepOffScreen(toXid(window));
		const auto image =
			ask(xcb_get_image, xcb_get_image_reply, XCB_IMAGE_FORMAT_Z_PIXMAP, toXid(window), 0, 0,
			    static_cast<uint16_t>(dimensions.width), static_cast<uint16_t>(dimensions.height), ~0U);
		const size_t bytes = pixels().size_bytes();
		if (!image || static_cast<size_t>(xcb_get_image_data_length(image.get())) != bytes)
			return false;
		std::memcpy(bits.data(), xcb_get_image_data(image.get()), bytes);
		return true;
	}

	void drawCursor(WindowId window, WindowArea) override
	{
		const auto cursor = ask(xcb_xfixes_get_cursor_image, xcb_xfixes_get_cursor_image_reply);
		const auto origin = ask(xcb_translate_coordinates, xcb_translate_coordinates_reply, toXid(window),
					rootWindow(), 0, 0);
		if (!cursor || !origin)
			return;

		const uint32_t *shape = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
		const int left = cursor->x - cursor->xhot - origin->dst_x;
		const int top = cursor->y - cursor->yhot - origin->dst_y;
		for (int y = std::max(top, 0); y < std::min(top + cursor->height, dimensions.height); ++y) {
			for (int x = std::max(left, 0); x < std::min(left + cursor->width, dimensions.width); ++x) {
				uint32_t &pixel = bits[static_cast<size_t>(y) * dimensions.width + x];
				pixel = blend(shape[(y - top) * cursor->width + x - left], pixel);
			}
		}
	}

private:
	// The server keeps the covered parts only of a window that is redirected.
	void keepOffScreen(xcb_window_t window)
	{
		if (window == redirected)
			return;
		if (redirected)
			tell(xcb_composite_unredirect_window_checked, redirected, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
		if (window)
			tell(xcb_composite_redirect_window_checked, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
		redirected = window;
	}

	WindowSize dimensions;
	std::vector<uint32_t> bits;
	xcb_window_t redirected = XCB_WINDOW_NONE;
};

} // namespace

std::unique_ptr<WindowBitmap> WindowBitmap::create(WindowSize size)
{
	return size.isEmpty() ? nullptr : std::make_unique<ImageBuffer>(size);
}

} // namespace quelvar::platform
