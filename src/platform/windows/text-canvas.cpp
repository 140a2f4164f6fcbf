#include "platform/text-canvas.hpp"

#include "platform/owned.hpp"
#include "platform/windows/wide.hpp"

#include <algorithm>
#include <type_traits>

#include <windows.h>

#include <objidl.h>

// The headers of older Windows kits count on the macros that NOMINMAX takes away.
namespace Gdiplus {
using std::max; // NOLINT(misc-unused-using-decls)
using std::min; // NOLINT(misc-unused-using-decls)
} // namespace Gdiplus

#include <gdiplus.h>

namespace quelvar::platform {
namespace {

ULONG_PTR moduleToken = 0;

ULONG_PTR startGdiplus()
{
	const Gdiplus::GdiplusStartupInput input;
	ULONG_PTR token = 0;
	return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok ? token : 0;
}

// GDI+ counts its users. Each font is one, because OBS may destroy a source after it has unloaded the module.
class GdiplusUse {
public:
	GdiplusUse() = default;
	GdiplusUse(const GdiplusUse &) = delete;
	GdiplusUse &operator=(const GdiplusUse &) = delete;
	~GdiplusUse()
	{
		if (token)
			Gdiplus::GdiplusShutdown(token);
	}

private:
	ULONG_PTR token = startGdiplus();
};

class LineFormat : public Gdiplus::StringFormat {
public:
	explicit LineFormat(TextAlign align) : StringFormat(GenericTypographic())
	{
		using namespace Gdiplus;
		constexpr StringAlignment alignments[] = {StringAlignmentNear, StringAlignmentCenter,
							  StringAlignmentFar};
		SetAlignment(alignments[static_cast<size_t>(align)]);
		SetLineAlignment(StringAlignmentNear);
		SetTrimming(StringTrimmingNone);
		SetFormatFlags(StringFormatFlagsNoFitBlackBox | StringFormatFlagsMeasureTrailingSpaces |
			       StringFormatFlagsNoWrap);
	}
};

void setQuality(Gdiplus::Graphics &graphics, bool antialias)
{
	using namespace Gdiplus;
	graphics.SetTextRenderingHint(antialias ? TextRenderingHintAntiAlias : TextRenderingHintSingleBitPerPixel);
	graphics.SetSmoothingMode(antialias ? SmoothingModeAntiAlias : SmoothingModeNone);
}

Gdiplus::RectF rectangleOf(const TextBox &box)
{
	return {box.x, box.y, box.size.width, box.size.height};
}

INT styleOf(const FontDescription &font)
{
	using namespace Gdiplus;
	return (font.bold ? FontStyleBold : FontStyleRegular) | (font.italic ? FontStyleItalic : FontStyleRegular) |
	       (font.underline ? FontStyleUnderline : FontStyleRegular) |
	       (font.strikeout ? FontStyleStrikeout : FontStyleRegular);
}

// The outline of the glyphs, without underline and strikeout.
void addText(Gdiplus::GraphicsPath &path, const Gdiplus::Font &font, const TextBox &box)
{
	const std::wstring text = toWide(box.text);
	const LineFormat format(box.align);
	Gdiplus::FontFamily family;
	font.GetFamily(&family);
	path.AddString(text.c_str(), static_cast<INT>(text.size()), &family,
		       font.GetStyle() & Gdiplus::FontStyleBoldItalic, font.GetSize(), rectangleOf(box), &format);
}

class GdiplusCanvas final : public TextCanvas {
public:
	GdiplusCanvas(const Gdiplus::Font &font, PixelView view, bool antialias)
		: font(font), bounds(0, 0, static_cast<float>(view.width), static_cast<float>(view.height)),
		  bitmap(view.width, view.height, view.width * static_cast<INT>(sizeof(Argb)), PixelFormat32bppARGB,
			 reinterpret_cast<BYTE *>(view.pixels)),
		  graphics(&bitmap)
	{
		usable = bitmap.GetLastStatus() == Gdiplus::Ok && graphics.GetLastStatus() == Gdiplus::Ok;
		setQuality(graphics, antialias);
	}

	bool isUsable() const { return usable; }

	void shear(float factor, float pivotY) override
	{
		const Gdiplus::Matrix matrix(1, 0, factor, 1, -factor * pivotY, 0);
		graphics.SetTransform(&matrix);
	}

	void drawText(const TextBox &box, const Paint &paint) override
	{
		const std::wstring text = toWide(box.text);
		const LineFormat format(box.align);
		graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, rectangleOf(box), &format,
				    brushFor(paint).get());
	}

	void fillPath(const TextBox &box, const Paint &paint) override
	{
		Gdiplus::GraphicsPath path;
		addText(path, font, box);
		graphics.FillPath(brushFor(paint).get(), &path);
	}

private:
	std::unique_ptr<Gdiplus::Brush> brushFor(const Paint &paint) const
	{
		const Gdiplus::Color from(paint.from);
		const Gdiplus::Color to(paint.to);
		if (paint.from == paint.to)
			return std::make_unique<Gdiplus::SolidBrush>(from);
		return std::make_unique<Gdiplus::LinearGradientBrush>(bounds, from, to, paint.degrees, TRUE);
	}

	const Gdiplus::Font &font;
	Gdiplus::RectF bounds;
	Gdiplus::Bitmap bitmap;
	Gdiplus::Graphics graphics;
	bool usable = false;
};

class GdiplusFont final : public TextFont {
public:
	explicit GdiplusFont(const FontDescription &description)
		: family(toWide(description.face).c_str()),
		  font(family.IsAvailable() ? &family : Gdiplus::FontFamily::GenericSansSerif(),
		       static_cast<float>(description.size), styleOf(description), Gdiplus::UnitPixel)
	{}

	bool isUsable() const { return font.IsAvailable(); }

	std::optional<TextSize> measure(const std::string &text, TextAlign align, bool antialias) const override
	{
		const Owned<std::remove_pointer_t<HDC>, DeleteDC> device(CreateCompatibleDC(nullptr));
		if (!device)
			return std::nullopt;

		Gdiplus::Graphics graphics(device.get());
		setQuality(graphics, antialias);
		const std::wstring wide = toWide(text);
		const LineFormat format(align);
		Gdiplus::RectF box;
		if (graphics.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::RectF(),
					   &format, &box) != Gdiplus::Ok)
			return std::nullopt;
		return TextSize{box.Width, box.Height};
	}

	std::optional<TextInk> ink(const TextBox &box) const override
	{
		Gdiplus::GraphicsPath path;
		addText(path, font, box);
		Gdiplus::RectF bounds;
		if (path.GetBounds(&bounds) != Gdiplus::Ok || bounds.IsEmptyArea())
			return std::nullopt;
		return TextInk{bounds.X, bounds.Y, bounds.GetRight(), bounds.GetBottom()};
	}

	std::unique_ptr<TextCanvas> openCanvas(PixelView view, bool antialias) const override
	{
		auto canvas = std::make_unique<GdiplusCanvas>(font, view, antialias);
		return canvas->isUsable() ? std::move(canvas) : nullptr;
	}

private:
	GdiplusUse use;
	Gdiplus::FontFamily family;
	Gdiplus::Font font;
};

} // namespace

bool startTextEngine()
{
	if (!moduleToken)
		moduleToken = startGdiplus();
	return moduleToken != 0;
}

void stopTextEngine()
{
	if (moduleToken)
		Gdiplus::GdiplusShutdown(moduleToken);
	moduleToken = 0;
}

std::unique_ptr<TextFont> makeTextFont(const FontDescription &description)
{
	auto font = std::make_unique<GdiplusFont>(description);
	return font->isUsable() ? std::move(font) : nullptr;
}

} // namespace quelvar::platform
