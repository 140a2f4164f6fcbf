#pragma once

#include "streamtext/rasteriser.hpp"

#include <functional>

// Glow, extrusion and outline, worked out from how far each pixel lies from the edge of the ink. What the
// canvases give is only the ink's coverage and the body, so both paint alike and in time linear in the pixels.
namespace quelvar {

using Cancelled = std::function<bool()>;

// How much of each pixel the glyphs cover, from 0 to 255; rows from top to bottom, without gaps.
struct Coverage {
	int width = 0;
	int height = 0;
	std::vector<uint8_t> values;

	uint8_t at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

// Puts the decoration of the style beneath the body, which the pixels hold on entry. Both are straight ARGB
// of the coverage's size. False, with the pixels of no use, once cancelled; asked at every row.
bool decorateBeneath(std::vector<platform::Argb> &pixels, const Coverage &ink, const TextStyle &style,
		     const Cancelled &cancelled);

// Moves each row to the right by factor * (y - pivotY), as the canvas's shear does.
bool shearRows(std::vector<platform::Argb> &pixels, int width, float factor, float pivotY, bool smooth,
	       const Cancelled &cancelled);

} // namespace quelvar
