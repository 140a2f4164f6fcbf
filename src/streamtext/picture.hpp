#pragma once

#include "streamtext/rasteriser.hpp"

#include <functional>

// A text's picture, made away from OBS's graphics thread.
namespace quelvar {

// Values only, so that the source may go while its picture is being made.
struct PictureOrder {
	std::string text;
	platform::FontDescription font;
	TextStyle style;
};

struct Picture {
	std::optional<CanvasLayout> layout; // None when the text could not be measured.
	std::vector<platform::Argb> pixels; // Empty when there was no memory for the canvas.
	bool decorated = false;
};

// Once cancelled, it stops within a row of the canvas, and its pixels are of no use.
Picture makePicture(const PictureOrder &order, const std::function<bool()> &cancelled);

struct Extent {
	uint32_t width = 0;
	uint32_t height = 0;
};

// The largest canvas that any of the texts needs.
Extent largestCanvas(const std::vector<std::string> &texts, const platform::FontDescription &font,
		     const TextStyle &style, const std::function<bool()> &cancelled);

} // namespace quelvar
