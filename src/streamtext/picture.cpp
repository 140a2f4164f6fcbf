#include "streamtext/picture.hpp"

#include <algorithm>

namespace quelvar {
namespace {

using platform::Argb;
using platform::Compositing;
using platform::Paint;
using platform::TextBox;

// Skips every layer once the picture is no longer wanted, so that a slow one gives up soon.
class CancellableCanvas final : public platform::TextCanvas {
public:
	CancellableCanvas(std::unique_ptr<TextCanvas> canvas, const std::function<bool()> &cancelled)
		: canvas(std::move(canvas)), cancelled(cancelled)
	{}

	void shear(float factor, float pivotY) override { canvas->shear(factor, pivotY); }
	void setPath(const TextBox &box) override { canvas->setPath(box); }

	void drawText(const TextBox &box, const Paint &paint) override
	{
		if (!cancelled())
			canvas->drawText(box, paint);
	}

	void strokePath(Argb color, float width) override
	{
		if (!cancelled())
			canvas->strokePath(color, width);
	}

	void fillPath(const Paint &paint, float offset, Compositing compositing) override
	{
		if (!cancelled())
			canvas->fillPath(paint, offset, compositing);
	}

private:
	std::unique_ptr<TextCanvas> canvas;
	const std::function<bool()> &cancelled;
};

class CancellableFont final : public platform::TextFont {
public:
	CancellableFont(std::unique_ptr<TextFont> font, const std::function<bool()> &cancelled)
		: font(std::move(font)), cancelled(cancelled)
	{}

	std::optional<platform::TextSize> measure(const std::string &text, platform::TextAlign align,
						  bool antialias) const override
	{
		return font->measure(text, align, antialias);
	}

	std::optional<platform::TextInk> ink(const TextBox &box) const override { return font->ink(box); }

	std::unique_ptr<platform::TextCanvas> openCanvas(platform::PixelView view, bool antialias) const override
	{
		auto canvas = font->openCanvas(view, antialias);
		return canvas ? std::make_unique<CancellableCanvas>(std::move(canvas), cancelled) : nullptr;
	}

private:
	std::unique_ptr<TextFont> font;
	const std::function<bool()> &cancelled;
};

} // namespace

Picture makePicture(const PictureOrder &order, const std::function<bool()> &cancelled)
{
	// One font serves one thread, so each picture has its own.
	auto made = platform::makeTextFont(order.font);
	if (!made)
		return {};
	const CancellableFont font(std::move(made), cancelled);
	Picture picture{layOutText(font, order.text, order.style), {}, hasDecoration(order.style)};
	if (picture.layout)
		picture.pixels = paintText(font, *picture.layout, order.style);
	return picture;
}

Extent largestCanvas(const std::vector<std::string> &texts, const platform::FontDescription &font,
		     const TextStyle &style, const std::function<bool()> &cancelled)
{
	Extent extent;
	const auto made = platform::makeTextFont(font);
	for (auto text = texts.begin(); made && text != texts.end() && !cancelled(); ++text) {
		if (const auto layout = layOutText(*made, *text, style)) {
			extent.width = std::max(extent.width, static_cast<uint32_t>(layout->width));
			extent.height = std::max(extent.height, static_cast<uint32_t>(layout->height));
		}
	}
	return extent;
}

} // namespace quelvar
