/*
 * Lays out and paints one text with a font made for the call, or measures many texts without
 * painting them.
 */
#include "streamtext/picture.hpp"

#include <algorithm>

namespace quelvar {
Picture makePicture(const PictureOrder &order, const std::function<bool()> &cancelled)
{
	// One font serves one thread, so each picture has its own.
	const auto font = platform::makeTextFont(order.font);
	if (!font)
		return {};
	Picture picture{layOutText(*font, order.text, order.style), {}, hasDecoration(order.style)};
	// An order cancelled by now keeps its layout but gets no pixels.
	if (picture.layout && !cancelled())
		picture.pixels = paintText(*font, *picture.layout, order.style, cancelled);
	return picture;
}

Extent largestCanvas(const std::vector<std::string> &texts, const platform::FontDescription &font,
		     const TextStyle &style, const std::function<bool()> &cancelled)
{
	Extent extent;
	const auto made = platform::makeTextFont(font);
	for (auto text = texts.begin(); made && text != texts.end() && !cancelled(); ++text) {
		if (const auto layout = layOutText(*made, *text, style)) {
			// Each side has its own maximum: canvases of 300 by 40 and 200 by 90 give 300 by 90.
			// Texts that cannot be measured are passed over.
			extent.width = std::max(extent.width, static_cast<uint32_t>(layout->width));
			extent.height = std::max(extent.height, static_cast<uint32_t>(layout->height));
		}
	}
	return extent;
}

} // namespace quelvar
