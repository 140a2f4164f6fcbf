#include "streamtext/rasteriser.hpp"

#include "streamtext/decoration.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace quelvar {
namespace {

using platform::Argb;
using platform::Paint;

constexpr double smallestCanvasSide = 4;

double evenUp(double whole)
{
	return std::ceil(whole / 2) * 2;
}

// Where the ink lies along one axis: the room that it needs before the measured lines, and where it ends once
// it has that room, with a pixel for its soft edge. Ink that the lines' own side holds needs no room.
struct InkSpan {
	double before = 0;
	double end = 0;
};

InkSpan inkSpan(double from, double to, double side)
{
	const double before = from < 0 ? std::ceil(1 - from) : 0;
	return {before, before > 0 || to > side ? std::ceil(before + to + 1) : 0};
}

double plainSide(double measured, const TextStyle &style)
{
	return evenUp(std::floor(std::max<double>(std::max(measured, 0.0), style.font_size) + 0.0001));
}

// The outline reaches outline_size beyond the ink on either side, and the extrusion depth_3d to the right and
// down.
double baseSide(double measured, InkSpan ink, const TextStyle &style)
{
	const double inked = std::max(std::max(measured, 0.0) + ink.before, ink.end);
	return plainSide(inked + style.outline_size + std::max(style.outline_size, style.depth_3d), style);
}

double glowPad(const TextStyle &style)
{
	return style.glow_size > 0 ? std::ceil(style.glow_size * 1.85 + 2.0 * style.outline_size + 8) : 0;
}

// The effects that grow, stretch or shake the text do so about the canvas's middle, by up to these shares of
// the canvas, as the effect has them.
struct Reach {
	double growth = 1;
	double shift = 0;
};

std::pair<Reach, Reach> reachOf(TextMotion motion)
{
	switch (motion) {
	case TextMotion::Heartbeat:
		return {{1.08, 0}, {1.08, 0}};
	case TextMotion::Jelly:
		// Narrower as it grows taller.
		return {{1, 0}, {1 / 0.93, 0}};
	case TextMotion::Shake:
		return {{1, 0.009}, {1, 0.006}};
	case TextMotion::None:
		break;
	}
	return {};
}

// Room on either side, so that what the motion takes farthest stays a pixel inside the canvas.
double roomFor(double side, Reach reach)
{
	if (reach.growth == 1 && reach.shift == 0)
		return 0;
	return std::ceil(((reach.growth * side + 2) / (1 - 2 * reach.shift) - side) / 2);
}

// Lengths stay doubles until here, so that no text and no setting can overflow them.
int canvasSide(double length)
{
	return static_cast<int>(std::clamp<double>(evenUp(std::ceil(length)), smallestCanvasSide, largestCanvasSide));
}

Argb withAlpha(Rgb color, int alpha)
{
	return static_cast<Argb>(alpha) << 24 | color;
}

Argb withOpacity(Rgb color, int percent)
{
	return withAlpha(color, percent * 255 / 100);
}

Paint bodyPaint(const TextStyle &style)
{
	if (style.shader_coloring)
		return Paint::solid(0xFFFFFFFF);
	const Argb from = withOpacity(style.color, style.opacity);
	const Argb to = style.gradient ? withOpacity(style.gradient_color, style.gradient_opacity) : from;
	return {from, to, style.gradient_dir};
}

bool isOpaque(const Paint &paint)
{
	return paint.from >> 24 == 255 && paint.to >> 24 == 255;
}

// The ink's coverage and the body come from the canvas; the rest is worked out from them, without the
// shear, which then moves whole rows.
bool paintDecorated(std::vector<Argb> &pixels, const platform::TextFont &font, const CanvasLayout &layout,
		    const TextStyle &style, const Cancelled &cancelled)
{
	const auto outlineSize = static_cast<float>(style.outline_size);
	platform::TextBox box = layout.box;
	box.x += outlineSize;
	box.y += outlineSize;
	const auto fill = [&](const Paint &paint) {
		const auto canvas = font.openCanvas({pixels.data(), layout.width, layout.height}, style.antialias);
		if (canvas)
			canvas->fillPath(box, paint);
		return canvas != nullptr;
	};

	const Paint body = bodyPaint(style);
	Coverage ink{layout.width, layout.height, std::vector<uint8_t>(pixels.size())};
	if (!fill(isOpaque(body) ? body : Paint::solid(0xFFFFFFFF)))
		return false;
	std::ranges::transform(pixels, ink.values.begin(),
			       [](Argb pixel) { return static_cast<uint8_t>(pixel >> 24); });
	if (!isOpaque(body)) {
		std::ranges::fill(pixels, 0);
		if (!fill(body))
			return false;
	}
	if (!decorateBeneath(pixels, ink, style, cancelled))
		return false;
	return layout.shear == 0 || shearRows(pixels, layout.width, layout.shear, static_cast<float>(layout.height) / 2,
					      style.antialias, cancelled);
}

} // namespace

bool hasDecoration(const TextStyle &style)
{
	return style.outline_size > 0 || style.glow_size > 0 || style.depth_3d > 0;
}

std::optional<CanvasLayout> layOutText(const platform::TextFont &font, const std::string &text, const TextStyle &style)
{
	// GDI+ measures a last line unlike the others. So every line gets a break, with a null character on the
	// line after the last one, and what those two add to a sample is taken off again.
	const std::string lines = text.ends_with('\n') ? text : text + '\n';
	const auto measure = [&](const std::string &sample) {
		return font.measure(sample + '\0', style.align, style.antialias);
	};
	const auto whole = measure(lines);
	const auto bare = measure("W");
	const auto broken = measure("W\n");
	if (!whole || !bare || !broken)
		return std::nullopt;

	double breakWidth = std::max(broken->width - bare->width, 0.0F);
	if (breakWidth >= 1)
		breakWidth -= 1;
	const double breakHeight = broken->height - bare->height;

	const double measuredWidth = whole->width - breakWidth;
	const double measuredHeight = whole->height - breakHeight;
	InkSpan across;
	InkSpan down;
	if (const auto ink = font.ink({lines, style.align, 0, 0, *whole})) {
		across = inkSpan(ink->left, ink->right, plainSide(measuredWidth, style));
		down = inkSpan(ink->top, ink->bottom, plainSide(measuredHeight, style));
	}

	const double pad = glowPad(style);
	const double width = baseSide(measuredWidth, across, style) + 2 * pad;
	const double height = baseSide(measuredHeight, down, style) + 2 * pad;
	const double tilt = std::tan(style.tilt_angle * std::numbers::pi / 180);
	const double lean = std::abs(tilt) * height;
	const auto [reachAcross, reachDown] = reachOf(style.motion);
	const double roomAcross = roomFor(width + lean, reachAcross);
	const double roomDown = roomFor(height, reachDown);

	return CanvasLayout{
		.width = canvasSide(width + lean + 2 * roomAcross),
		.height = canvasSide(height + 2 * roomDown),
		.shear = static_cast<float>(-tilt),
		.box = {lines, style.align, static_cast<float>(roomAcross + pad + lean / 2 + across.before),
			static_cast<float>(roomDown + pad + down.before), *whole},
	};
}

std::vector<Argb> paintText(const platform::TextFont &font, const CanvasLayout &layout, const TextStyle &style,
			    const std::function<bool()> &cancelled)
{
	try {
		std::vector<Argb> pixels(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
		if (hasDecoration(style))
			return paintDecorated(pixels, font, layout, style, cancelled) ? pixels : std::vector<Argb>{};

		const auto canvas = font.openCanvas({pixels.data(), layout.width, layout.height}, style.antialias);
		if (!canvas)
			return {};
		if (layout.shear != 0)
			canvas->shear(layout.shear, static_cast<float>(layout.height) / 2);
		canvas->drawText(layout.box, bodyPaint(style));
		return pixels;
	} catch (const std::bad_alloc &) {
		return {};
	}
}

} // namespace quelvar
