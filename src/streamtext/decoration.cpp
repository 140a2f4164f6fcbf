#include "streamtext/decoration.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace quelvar {
namespace {

using platform::Argb;

constexpr double far = std::numeric_limits<double>::infinity();

// In a column's offsets: no pixel of the other kind.
constexpr int16_t noneInColumn = std::numeric_limits<int16_t>::max();

// Just translucent enough for the effect to take even a grey extrusion for decoration.
constexpr int markedExtrusionAlpha = 239;

struct GlowLayer {
	float width; // Of the pen, in glow sizes. It reaches half as far to either side of the edge.
	double alpha;
};

// Wide faint strokes under narrow bright ones add up to a blur.
constexpr GlowLayer glowLayers[] = {
	{1.0F, 0.011}, {0.917F, 0.024}, {0.833F, 0.049}, {0.75F, 0.093}, {0.667F, 0.162}, {0.583F, 0.263},
	{0.5F, 0.396}, {0.417F, 0.552}, {0.333F, 0.716}, {0.25F, 0.862}, {0.167F, 0.964}, {0.083F, 1.0},
};

// Without std::hypot's care for lengths that overflow, which none here can.
double lengthOf(double across, double down)
{
	return std::sqrt(across * across + down * down);
}

// Premultiplied, each channel from 0 to 1.
struct Color {
	float red = 0;
	float green = 0;
	float blue = 0;
	float alpha = 0;

	Color operator*(float share) const { return {red * share, green * share, blue * share, alpha * share}; }
	Color operator+(const Color &other) const
	{
		return {red + other.red, green + other.green, blue + other.blue, alpha + other.alpha};
	}
};

float channel(uint32_t value, int shift)
{
	return static_cast<float>(value >> shift & 0xFF) / 255;
}

Color premultiplied(Rgb rgb, float alpha)
{
	return Color{channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), 1} * alpha;
}

Color premultiplied(Argb pixel)
{
	return premultiplied(pixel & 0xFFFFFF, channel(pixel, 24));
}

Argb straight(const Color &color)
{
	const auto alpha = std::lrint(std::clamp(color.alpha, 0.0F, 1.0F) * 255);
	if (alpha == 0)
		return 0;
	const float scale = 255 / color.alpha;
	const auto byte = [scale](float premultipliedValue) {
		return static_cast<Argb>(std::lrint(std::clamp(premultipliedValue * scale, 0.0F, 255.0F)));
	};
	return static_cast<Argb>(alpha) << 24 | byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
}

Color over(const Color &top, const Color &below)
{
	return top + below * (1 - top.alpha);
}

// How much of a pixel a pen of this half-width, drawn along the edge, covers at that distance from it.
float band(float halfWidth, float away, bool smooth)
{
	if (!smooth)
		return away <= halfWidth ? 1 : 0;
	return std::clamp(std::min(halfWidth + 0.5F - away, 2 * halfWidth), 0.0F, 1.0F);
}

// For each pixel that is all ink or all air, how far down (or, negative, up) its column the nearest pixel of
// the other kind lies. A pixel with some ink is of both kinds.
std::vector<int16_t> columnOffsets(const Coverage &ink, const Cancelled &cancelled)
{
	const auto width = static_cast<size_t>(ink.width);
	std::vector<int16_t> offsets(ink.values.size(), noneInColumn);
	std::vector<int> lastInk(width);
	std::vector<int> lastAir(width);
	const auto sweep = [&](int from, int to, int step) {
		std::ranges::fill(lastInk, -1);
		std::ranges::fill(lastAir, -1);
		for (int y = from; y != to; y += step) {
			if (cancelled())
				return false;
			for (size_t x = 0; x < width; ++x) {
				const uint8_t value = ink.values[y * width + x];
				if (value > 0)
					lastInk[x] = y;
				if (value < 255)
					lastAir[x] = y;
				const int other = value == 0 ? lastInk[x] : value == 255 ? lastAir[x] : y;
				int16_t &offset = offsets[y * width + x];
				if (other >= 0 && (offset == noneInColumn || std::abs(other - y) < std::abs(offset)))
					offset = static_cast<int16_t>(other - y);
			}
		}
		return true;
	};
	if (!sweep(0, ink.height, 1) || !sweep(ink.height - 1, -1, -1))
		return {};
	return offsets;
}

// The lower envelope of the parabolas (x - column)^2 + rise[column]: the column nearest to each x, or -1 when
// there is none. Exact, and linear in the width.
class Envelope {
public:
	explicit Envelope(size_t width) : columns(width), bounds(width + 1), nearest(width) {}

	const std::vector<int> &nearestTo(const std::vector<double> &rise)
	{
		int top = -1;
		for (int column = 0; column < static_cast<int>(rise.size()); ++column) {
			if (rise[column] == far)
				continue;
			double from = -far;
			while (top >= 0) {
				const int other = columns[top];
				from = (rise[column] + 1.0 * column * column - rise[other] - 1.0 * other * other) /
				       (2.0 * (column - other));
				if (from > bounds[top])
					break;
				--top;
			}
			if (top < 0)
				from = -far;
			columns[++top] = column;
			bounds[top] = from;
		}
		for (int x = 0, at = 0; x < static_cast<int>(nearest.size()); ++x) {
			while (at < top && bounds[at + 1] <= x)
				++at;
			nearest[x] = top < 0 ? -1 : columns[at];
		}
		return nearest;
	}

private:
	std::vector<int> columns;
	std::vector<double> bounds; // Where each column's parabola becomes the lowest.
	std::vector<int> nearest;
};

// Where the edge of the ink crosses a pixel, from its coverage and from which way the coverage grows about it.
class Edges {
public:
	explicit Edges(const Coverage &ink) : ink(ink) {}

	struct Point {
		double x;
		double y;
	};

	// The point of the edge nearest to the pixel's centre, taken as straight across the pixel.
	Point nearestTo(int x, int y) const
	{
		const Crossing crossing = crossingOf(x, y);
		return {x + 0.5 + crossing.inwardX * crossing.away, y + 0.5 + crossing.inwardY * crossing.away};
	}

	// Of the pixel's centre from the edge: outside positive, inside negative.
	double distance(int x, int y) const { return crossingOf(x, y).away; }

private:
	// The way towards more ink, as a unit, or none; and how far the centre lies outside the edge.
	struct Crossing {
		double inwardX = 0;
		double inwardY = 0;
		double away = 0;
	};

	Crossing crossingOf(int x, int y) const
	{
		const auto [inwardX, inwardY] = inward(x, y);
		const double length = lengthOf(inwardX, inwardY);
		if (length == 0)
			return {0, 0, 0.5 - share(x, y)};
		return {inwardX / length, inwardY / length,
			fromCentre(std::abs(inwardX) / length, std::abs(inwardY) / length, share(x, y))};
	}

	double share(int x, int y) const
	{
		return x < 0 || y < 0 || x >= ink.width || y >= ink.height ? 0 : ink.at(x, y) / 255.0;
	}

	// Towards more ink.
	std::pair<double, double> inward(int x, int y) const
	{
		const double side = std::numbers::sqrt2;
		const auto column = [&](int at) { return share(at, y - 1) + side * share(at, y) + share(at, y + 1); };
		const auto row = [&](int at) { return share(x - 1, at) + side * share(x, at) + share(x + 1, at); };
		return {column(x + 1) - column(x - 1), row(y + 1) - row(y - 1)};
	}

	// A straight edge whose normal is (across, down), both positive, covers this share of a unit square. How
	// far does it pass from the centre?
	static double fromCentre(double across, double down, double covered)
	{
		if (across < down)
			std::swap(across, down);
		if (down == 0)
			return 0.5 - covered;
		// Up to this share the ink is a triangle in a corner, and as much beyond the other side.
		const double corner = 0.5 * down / across;
		if (covered < corner)
			return 0.5 * (across + down) - std::sqrt(2 * across * down * covered);
		if (covered > 1 - corner)
			return -0.5 * (across + down) + std::sqrt(2 * across * down * (1 - covered));
		return (0.5 - covered) * across;
	}

	const Coverage &ink;
};

// How far each pixel of a row lies from the edge of the ink: outside positive, inside negative. The nearest
// pixel of the other kind is found exactly; its coverage then tells where the edge crosses it, so that the
// distance, and what is drawn from it, stays smooth.
class EdgeDistances {
public:
	EdgeDistances(const Coverage &ink, std::vector<int16_t> offsets)
		: ink(ink), edges(ink), offsets(std::move(offsets)), toInk(ink.width), toAir(ink.width),
		  rise(static_cast<size_t>(ink.width))
	{}

	void moveTo(int row)
	{
		y = row;
		nearestInk = &nearestOf(toInk, [](uint8_t value) { return value > 0; });
		nearestAir = &nearestOf(toAir, [](uint8_t value) { return value < 255; });
	}

	double at(int x) const
	{
		const uint8_t value = ink.at(x, y);
		if (value > 0 && value < 255)
			return edges.distance(x, y);
		const bool air = value == 0;
		const int column = (air ? *nearestInk : *nearestAir)[x];
		if (column < 0)
			return air ? far : -far;
		const uint8_t there = ink.at(column, y);
		const int down = (air ? there > 0 : there < 255) ? 0 : offsets[offsetIndex(column)];
		const Edges::Point edge = edgeNear(column, y + down);
		const double reach = lengthOf(x + 0.5 - edge.x, y + 0.5 - edge.y);
		return air ? reach : -reach;
	}

private:
	size_t offsetIndex(int x) const { return static_cast<size_t>(y) * ink.width + x; }

	// Many pixels share the nearest one, so its edge is kept for a while.
	Edges::Point edgeNear(int x, int y) const
	{
		const size_t place = static_cast<size_t>(y) * ink.width + x;
		Remembered &remembered = rememberedEdges[place % rememberedEdges.size()];
		if (remembered.place != place)
			remembered = {place, edges.nearestTo(x, y)};
		return remembered.point;
	}

	struct Remembered {
		size_t place = SIZE_MAX;
		Edges::Point point{};
	};

	template <typename IsSeed>
	const std::vector<int> &nearestOf(Envelope &envelope, IsSeed isSeed)
	{
		for (int x = 0; x < ink.width; ++x) {
			const int16_t offset = offsets[offsetIndex(x)];
			rise[x] = isSeed(ink.at(x, y)) ? 0 : offset == noneInColumn ? far : 1.0 * offset * offset;
		}
		return envelope.nearestTo(rise);
	}

	const Coverage &ink;
	Edges edges;
	std::vector<int16_t> offsets;
	Envelope toInk;
	Envelope toAir;
	std::vector<double> rise;
	int y = 0;
	const std::vector<int> *nearestInk = nullptr;
	const std::vector<int> *nearestAir = nullptr;
	mutable std::array<Remembered, 4096> rememberedEdges{};
};

// What shows of the ink moved by 1 to depth pixels right and down, one layer over the other: the share of
// each pixel that no layer covers, kept for each diagonal over the last depth rows.
class Extrusion {
public:
	Extrusion(const Coverage &ink, int depth)
		: ink(ink), depth(depth), logs(static_cast<size_t>(ink.width + ink.height)),
		  covered(static_cast<size_t>(ink.width + ink.height))
	{
		for (int value = 0; value < 255; ++value)
			logOfAir[value] = std::log1p(-value / 255.0);
	}

	float uncovered(int x, int y) const
	{
		const size_t diagonal = diagonalOf(x, y);
		return covered[diagonal] > 0 ? 0 : static_cast<float>(std::exp(logs[diagonal]));
	}

	// Once the row is done.
	void take(int y)
	{
		for (int x = 0; x < ink.width; ++x) {
			add(x, y, 1);
			if (x >= depth && y >= depth)
				add(x - depth, y - depth, -1);
		}
	}

private:
	size_t diagonalOf(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(ink.height - y); }

	void add(int x, int y, int sign)
	{
		const uint8_t value = ink.at(x, y);
		if (value == 255)
			covered[diagonalOf(x, y)] += sign;
		else if (value > 0)
			logs[diagonalOf(x, y)] += sign * logOfAir[value];
	}

	const Coverage &ink;
	int depth;
	std::array<double, 255> logOfAir{};
	std::vector<double> logs;
	std::vector<int> covered;
};

// What lies beneath the body at a pixel: glow, then extrusion, then outline.
class Beneath {
public:
	explicit Beneath(const TextStyle &style)
		: smooth(style.antialias), glowSize(static_cast<float>(style.glow_size)),
		  outlineSize(static_cast<float>(style.outline_size)), glowColor(style.glow_color),
		  outline(premultiplied(style.outline_color, alphaOf(style.outline_opacity * 255 / 100))),
		  extruded(premultiplied(style.depth_3d_color,
					 alphaOf(style.shader_coloring ? markedExtrusionAlpha : 255)))
	{
		for (size_t layer = 0; layer < std::size(glowLayers); ++layer) {
			glowHalfWidths[layer] = glowSize * glowLayers[layer].width;
			const double alpha = style.glow_opacity / 100.0 * 255 * glowLayers[layer].alpha;
			glowAlphas[layer] = alphaOf(std::clamp(static_cast<int>(alpha), 1, 255));
		}
	}

	// At this distance from the ink's edge, with this share of the pixel that no layer of the extrusion covers.
	Color at(float away, float uncovered) const
	{
		Color below;
		if (away < glowSize + 1) {
			float through = 1;
			// From the widest layer to the narrowest: once one misses the pixel, so do the rest.
			for (size_t layer = 0; layer < glowAlphas.size() && away < glowHalfWidths[layer] + 0.5F;
			     ++layer)
				through *= 1 - glowAlphas[layer] * band(glowHalfWidths[layer], away, smooth);
			below = premultiplied(glowColor, 1 - through);
		}
		// Each layer of one colour over the last: where they leave a share uncovered, that share of what lies
		// beneath shows. Marked layers replace it rather than blend with it.
		below = extruded * (1 - uncovered) + below * uncovered;
		if (away < outlineSize + 1)
			below = over(outline * band(outlineSize, away, smooth), below);
		return below;
	}

private:
	static float alphaOf(int byte) { return static_cast<float>(byte) / 255; }

	bool smooth;
	float glowSize;
	float outlineSize;
	Rgb glowColor;
	Color outline;
	Color extruded;
	std::array<float, std::size(glowLayers)> glowAlphas{};
	std::array<float, std::size(glowLayers)> glowHalfWidths{};
};

} // namespace

bool decorateBeneath(std::vector<Argb> &pixels, const Coverage &ink, const TextStyle &style, const Cancelled &cancelled)
{
	std::optional<EdgeDistances> distances;
	if (style.glow_size > 0 || style.outline_size > 0) {
		std::vector<int16_t> offsets = columnOffsets(ink, cancelled);
		if (offsets.empty())
			return false;
		distances.emplace(ink, std::move(offsets));
	}
	std::optional<Extrusion> extrusion;
	if (style.depth_3d > 0)
		extrusion.emplace(ink, style.depth_3d);

	const Beneath beneath(style);
	for (int y = 0; y < ink.height; ++y) {
		if (cancelled())
			return false;
		if (distances)
			distances->moveTo(y);
		for (int x = 0; x < ink.width; ++x) {
			const auto away = static_cast<float>(distances ? std::abs(distances->at(x)) : far);
			const Color below = beneath.at(away, extrusion ? extrusion->uncovered(x, y) : 1);
			// Where nothing lies beneath, or the body hides it, the body stays as it is.
			Argb &pixel = pixels[static_cast<size_t>(y) * ink.width + x];
			if (below.alpha > 0 && pixel >> 24 != 255)
				pixel = straight(over(premultiplied(pixel), below));
		}
		if (extrusion)
			extrusion->take(y);
	}
	return true;
}

bool shearRows(std::vector<Argb> &pixels, int width, float factor, float pivotY, bool smooth,
	       const Cancelled &cancelled)
{
	const size_t height = pixels.size() / width;
	std::vector<Color> row(static_cast<size_t>(width) + 1);
	for (size_t y = 0; y < height; ++y) {
		if (cancelled())
			return false;
		Argb *line = &pixels[y * width];
		for (int x = 0; x < width; ++x)
			row[x] = premultiplied(line[x]);
		const float shift = factor * (static_cast<float>(y) + 0.5F - pivotY);
		const auto taken = [&](int x) { return x >= 0 && x < width ? row[x] : Color{}; };
		for (int x = 0; x < width; ++x) {
			const float from = static_cast<float>(x) - shift;
			const float left = std::floor(from);
			const auto column = static_cast<int>(left);
			const float share = from - left;
			if (smooth)
				line[x] = straight(taken(column) * (1 - share) + taken(column + 1) * share);
			else
				line[x] = straight(taken(share < 0.5F ? column : column + 1));
		}
	}
	return true;
}

} // namespace quelvar
