#include "streamtext/rasteriser.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace quelvar {
namespace {

using platform::Argb;
using platform::Compositing;
using platform::Paint;
using platform::TextCanvas;

constexpr double smallestCanvasSide = 4;

// Just translucent enough for the effect to take even a grey extrusion for decoration.
constexpr int markedExtrusionAlpha = 239;

struct GlowLayer {
	float width;
	double alpha;
};

// Wide faint strokes under narrow bright ones add up to a blur.
constexpr GlowLayer glowLayers[] = {
	{1.0F, 0.011}, {0.917F, 0.024}, {0.833F, 0.049}, {0.75F, 0.093}, {0.667F, 0.162}, {0.583F, 0.263},
	{0.5F, 0.396}, {0.417F, 0.552}, {0.333F, 0.716}, {0.25F, 0.862}, {0.167F, 0.964}, {0.083F, 1.0},
};

double evenUp(double whole)
{
	return std::ceil(whole / 2) * 2;
}

// Where the ink, with a pixel for its soft edge, lies along one axis: the room that it needs before the
// measured lines, and where it ends once it has that room.
struct InkSpan {
	double before = 0;
	double end = 0;
};

InkSpan inkSpan(double from, double to)
{
	const double before = std::max(std::ceil(1 - from), 0.0);
	return {before, std::ceil(before + to + 1)};
}

// The outline reaches outline_size beyond the ink on either side, and the extrusion depth_3d to the right and
// down.
double baseSide(double measured, InkSpan ink, const TextStyle &style)
{
	const double inked = std::max(std::max(measured, 0.0) + ink.before, ink.end);
	const double decorated = inked + style.outline_size + std::max(style.outline_size, style.depth_3d);
	return evenUp(std::floor(std::max<double>(decorated, style.font_size) + 0.0001));
}

double glowPad(const TextStyle &style)
{
	return style.glow_size > 0 ? std::ceil(style.glow_size * 1.85 + 2.0 * style.outline_size + 8) : 0;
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

void paintGlow(TextCanvas &canvas, const TextStyle &style)
{
	for (const GlowLayer &layer : glowLayers) {
		const int alpha = std::clamp(static_cast<int>(style.glow_opacity / 100.0 * 255 * layer.alpha), 1, 255);
		canvas.strokePath(withAlpha(style.glow_color, alpha),
				  static_cast<float>(2 * style.glow_size) * layer.width);
	}
}

void paintExtrusion(TextCanvas &canvas, const TextStyle &style)
{
	// Blending the layers would add their alphas up, and lose the mark.
	const bool marked = style.shader_coloring;
	const Paint paint = Paint::solid(withAlpha(style.depth_3d_color, marked ? markedExtrusionAlpha : 255));
	for (int depth = style.depth_3d; depth > 0; --depth)
		canvas.fillPath(paint, static_cast<float>(depth), marked ? Compositing::Replace : Compositing::Blend);
}

void paintLayers(TextCanvas &canvas, const CanvasLayout &layout, const TextStyle &style)
{
	if (layout.shear != 0)
		canvas.shear(layout.shear, static_cast<float>(layout.height) / 2);
	if (!hasDecoration(style))
		return canvas.drawText(layout.box, bodyPaint(style));

	const auto outlineSize = static_cast<float>(style.outline_size);
	platform::TextBox box = layout.box;
	box.x += outlineSize;
	box.y += outlineSize;
	canvas.setPath(box);

	if (style.glow_size > 0)
		paintGlow(canvas, style);
	paintExtrusion(canvas, style);
	// The fill covers the inner half of the stroke.
	if (style.outline_size > 0)
		canvas.strokePath(withOpacity(style.outline_color, style.outline_opacity), 2 * outlineSize);
	canvas.fillPath(bodyPaint(style), 0, Compositing::Blend);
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
		across = inkSpan(ink->left, ink->right);
		down = inkSpan(ink->top, ink->bottom);
	}

	const double pad = glowPad(style);
	const double width = baseSide(measuredWidth, across, style) + 2 * pad;
	const double height = baseSide(measuredHeight, down, style) + 2 * pad;
	const double tilt = std::tan(style.tilt_angle * std::numbers::pi / 180);
	const double lean = std::abs(tilt) * height;

	return CanvasLayout{
		.width = canvasSide(width + lean),
		.height = canvasSide(height),
		.shear = static_cast<float>(-tilt),
		.box = {lines, style.align, static_cast<float>(pad + lean / 2 + across.before),
			static_cast<float>(pad + down.before), *whole},
	};
}

std::vector<Argb> paintText(const platform::TextFont &font, const CanvasLayout &layout, const TextStyle &style)
{
	try {
		std::vector<Argb> pixels(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
		if (const auto canvas = font.openCanvas({pixels.data(), layout.width, layout.height}, style.antialias))
			paintLayers(*canvas, layout, style);
		else
			return {};
		return pixels;
	} catch (const std::bad_alloc &) {
		return {};
	}
}

} // namespace quelvar
