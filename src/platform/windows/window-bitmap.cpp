#include "platform/window-bitmap.hpp"

#include "platform/owned.hpp"
#include "platform/windows/hwnd.hpp"

#include <type_traits>

namespace quelvar::platform {
namespace {

using Bitmap = Owned<std::remove_pointer_t<HBITMAP>, DeleteObject>;
using DeviceContext = Owned<std::remove_pointer_t<HDC>, DeleteDC>;
using Icon = Owned<std::remove_pointer_t<HICON>, DestroyIcon>;

POINT originOnScreen(HWND window, WindowArea area)
{
	if (area == WindowArea::Client) {
		POINT corner{};
		ClientToScreen(window, &corner);
		return corner;
	}
	RECT box{};
	GetWindowRect(window, &box);
	return {box.left, box.top};
}

class DibSection final : public WindowBitmap {
public:
	explicit DibSection(WindowSize size) : dimensions(size), context(CreateCompatibleDC(nullptr))
	{
		BITMAPINFO format{};
		format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
		format.bmiHeader.biWidth = size.width;
		format.bmiHeader.biHeight = -size.height; // Top-down.
		format.bmiHeader.biPlanes = 1;
		format.bmiHeader.biBitCount = 32;
		format.bmiHeader.biCompression = BI_RGB;
		if (context)
			dib.reset(CreateDIBSection(context.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
		if (dib)
			previousBitmap = SelectObject(context.get(), dib.get());
	}

	~DibSection() override
	{
		// A bitmap cannot be deleted while it is selected.
		if (previousBitmap)
			SelectObject(context.get(), previousBitmap);
	}

	bool isUsable() const { return previousBitmap != nullptr; }

	WindowSize size() const override { return dimensions; }

	std::span<const std::uint32_t> pixels() const override
	{
		GdiFlush();
		return {static_cast<const std::uint32_t *>(bits),
			static_cast<size_t>(dimensions.width) * dimensions.height};
	}

	bool print(WindowId window, WindowArea area) override
	{
		const UINT flags = area == WindowArea::Client ? PW_CLIENTONLY : 0;
		return PrintWindow(toHwnd(window), context.get(), flags | PW_RENDERFULLCONTENT) ||
		       PrintWindow(toHwnd(window), context.get(), flags);
	}

	void drawCursor(WindowId window, WindowArea area) override
	{
		CURSORINFO cursor{};
		cursor.cbSize = sizeof(cursor);
		if (!GetCursorInfo(&cursor) || !(cursor.flags & CURSOR_SHOWING))
			return;

		const Icon icon(CopyIcon(cursor.hCursor));
		ICONINFO shape;
		if (!icon || !GetIconInfo(icon.get(), &shape))
			return;
		const Bitmap colour(shape.hbmColor);
		const Bitmap mask(shape.hbmMask);

		const POINT origin = originOnScreen(toHwnd(window), area);
		DrawIconEx(context.get(), cursor.ptScreenPos.x - static_cast<LONG>(shape.xHotspot) - origin.x,
			   cursor.ptScreenPos.y - static_cast<LONG>(shape.yHotspot) - origin.y, icon.get(), 0, 0, 0,
			   nullptr, DI_NORMAL);
	}

private:
	WindowSize dimensions;
	DeviceContext context;
	Bitmap dib;
	HGDIOBJ previousBitmap = nullptr;
	void *bits = nullptr;
};

} // namespace

std::unique_ptr<WindowBitmap> WindowBitmap::create(WindowSize size)
{
	if (size.isEmpty())
		return nullptr;
	auto bitmap = std::make_unique<DibSection>(size);
	if (!bitmap->isUsable())
		return nullptr;
	return bitmap;
}

} // namespace quelvar::platform
