// Also the contract of the text canvas: this runs on QPainter and, under Wine, on GDI+.
#include "streamtext/rasteriser.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace quelvar::test {
namespace {

using platform::Argb;
using platform::TextAlign;
using testing::AllOf;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;

int channel(Argb pixel, int shift)
{
	return static_cast<int>(pixel >> shift & 0xFF);
}

bool isNear(Argb pixel, Argb wanted, int tolerance = 3)
{
	// Alpha counts like the colours. EXPECT_PRED3 calls this through a pointer, where the default
	// tolerance does not apply.
	return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
		return std::abs(channel(pixel, shift) - channel(wanted, shift)) <= tolerance;
	});
}

// Starts empty, with first above and last below any column, so that the first add sets both.
// Without ink the length stays far below zero and fails the lower bounds set on it here.
struct Span {
	int first = 1 << 30;
	int last = -1;

	int middle() const { return (first + last) / 2; }
	int length() const { return last - first + 1; }
	void add(int at) { *this = {std::min(first, at), std::max(last, at)}; }
};

struct Picture {
	int width = 0;
	int height = 0;
	std::vector<Argb> pixels;

	// A bad index throws, but an x past the width reads from the next row.
	Argb at(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }

	// The columns and the rows that have any ink, among the rows from top to bottom.
	std::pair<Span, Span> ink(int top, int bottom) const
	{
		std::pair<Span, Span> spans;
		for (int y = top; y <= bottom; ++y) {
			for (int x = 0; x < width; ++x) {
				// Any alpha above 0 counts, so the faint end of a glow is ink too.
				if (at(x, y) >> 24) {
					spans.first.add(x);
					spans.second.add(y);
				}
			}
		}
		return spans;
	}
	Span columns(int top, int bottom) const { return ink(top, bottom).first; }
	Span columns() const { return columns(0, height - 1); }
	Span rows() const { return ink(0, height - 1).second; }

	bool hasSoftEdges() const
	{
		return std::ranges::any_of(pixels, [](Argb pixel) { return (pixel >> 24) % 255 != 0; });
	}
};

struct Rasteriser : testing::Test {
	platform::FontDescription description{.face = "Microsoft YaHei", .size = 100};

	void SetUp() override { ASSERT_TRUE(platform::startTextEngine()); }
	void TearDown() override { platform::stopTextEngine(); }

	Picture paint(const std::string &text, TextStyle style = {}) const
	{
		// The size comes from the description, whatever the style says, and the font is made anew,
		// so a test can change the description between two calls.
		style.font_size = description.size;
		const auto font = platform::makeTextFont(description);
		if (!font)
			throw std::runtime_error("No font for " + description.face);
		const CanvasLayout layout = layOutText(*font, text, style).value();
		return {layout.width, layout.height, paintText(*font, layout, style)};
	}

	// At 45 degrees a row moves sideways by its distance from the middle row, and the canvas
	// widens by its height, half of it on each side. So the row 20 above the middle moves by
	// middle + 20 when leaning one way and by middle - 20 when leaning the other.
	void expectTilt(TextStyle style) const
	{
		const Picture upright = paint("丨", style);
		const int middle = upright.height / 2;
		for (const int lean : {1, -1}) {
			style.tilt_angle = static_cast<float>(45 * lean);
			const Picture tilted = paint("丨", style);
			EXPECT_EQ(tilted.width, upright.width + upright.height);
			EXPECT_EQ(tilted.height, upright.height);
			for (const int y : {middle - 20, middle + 20}) {
				EXPECT_NEAR(tilted.columns(y, y).middle(),
					    upright.columns(y, y).middle() + middle + lean * (middle - y), 2);
			}
		}
	}
};

TEST_F(Rasteriser, FitsTheCanvasToTheLines)
{
	// Chinese characters are one em wide.
	const Picture line = paint("流光字");
	EXPECT_THAT(line.width, AllOf(Ge(300), Le(302)));
	EXPECT_THAT(line.height, AllOf(Ge(100), Le(150)));
	EXPECT_THAT(line.columns().length(), AllOf(Ge(280), Le(300)));
	EXPECT_THAT(line.rows().length(), AllOf(Ge(85), Le(100)));

	const Picture lines = paint("流\n光字");
	EXPECT_THAT(lines.width, AllOf(Ge(200), Le(202)));
	EXPECT_NEAR(lines.height, 2 * line.height, 4);
	EXPECT_GT(paint("流光字  ").width, line.width + 20);
}

TEST_F(Rasteriser, KeepsTheSidesEvenAndWithinBounds)
{
	// The canvas is at least one em wide and its sides are even: 255 becomes 256. Very small text
	// gets 4 by 4.
	description.size = 255;
	EXPECT_EQ(paint("i").width, 256);

	description.size = 1;
	EXPECT_EQ(paint("i").width, 4);
	EXPECT_EQ(paint("i").height, 4);

	description.size = 50;
	std::string endless;
	for (int count = 0; count < 400; ++count)
		endless += "田";
	// 400 glyphs of 50 would take 20000, so the width stops at its limit, and the ink must run on
	// into the last 50 columns.
	const Picture capped = paint(endless);
	EXPECT_EQ(capped.width, 16384);
	EXPECT_GT(capped.columns().last, 16384 - 50);
}

TEST_F(Rasteriser, PadsForOutlineAndGlow)
{
	const Picture plain = paint("田");
	const struct {
		TextStyle style;
		int growth;
		int inkShift;
	} cases[] = {
		{{.outline_size = 4}, 2 * 4, 4},
		{{.glow_size = 12}, 2 * 31, 31},
		{{.outline_size = 2, .glow_size = 12}, 2 * 2 + 2 * 35, 2 + 35},
		{{.depth_3d = 20}, 20, 10},
		{{.outline_size = 4, .depth_3d = 20}, 4 + 20, (20 - 4) / 2 + 4},
	};
	// Outline and glow add room on both sides, the extrusion only to the right and below. For
	// outline 4 and depth 20 the glyph moves by 4, and its ink begins 4 earlier and ends 20 later:
	// the first column stays, the last moves by 24, and so the middle by 12.
	for (const auto &[style, growth, inkShift] : cases) {
		const Picture picture = paint("田", style);
		EXPECT_EQ(picture.width, plain.width + growth);
		EXPECT_EQ(picture.height, plain.height + growth);
		EXPECT_NEAR(picture.columns().middle(), plain.columns().middle() + inkShift, 1);
		EXPECT_NEAR(picture.rows().middle(), plain.rows().middle() + inkShift, 1);
	}
}

TEST_F(Rasteriser, KeepsAThickOutlineWhole)
{
	description.size = 64;
	const TextStyle outlined = {.outline_size = 20, .outline_color = 0xFF0000};
	TextStyle glowing = outlined;
	glowing.glow_size = 6;
	TextStyle deep = outlined;
	deep.depth_3d = 6;
	EXPECT_NEAR(paint("一田", outlined).columns().length(), paint("一田").columns().length() + 2 * 20, 2);
	// Glow and depth of 6 are smaller than the outline, so the room must follow the outline. An
	// empty column or row at each border shows that nothing was cut off.
	for (const TextStyle &style : {outlined, glowing, deep}) {
		const Picture picture = paint("一田", style);
		EXPECT_GT(picture.columns().first, 0) << style.glow_size << style.depth_3d;
		EXPECT_LT(picture.columns().last, picture.width - 1) << style.glow_size << style.depth_3d;
		EXPECT_GT(picture.rows().first, 0) << style.glow_size << style.depth_3d;
		EXPECT_LT(picture.rows().last, picture.height - 1) << style.glow_size << style.depth_3d;
	}
}

// Each glyph alone: Wine's GDI+ leaves the last glyph out of a path of several Latin ones.
TEST_F(Rasteriser, KeepsExtrusionsAndSlantedInkWhole)
{
	description.size = 120;
	const TextStyle styles[] = {
		{},
		{.outline_size = 20},
		{.outline_size = 20, .glow_size = 6},
		{.depth_3d = 20},
		{.outline_size = 4, .glow_size = 6, .depth_3d = 20},
	};
	for (const bool italic : {false, true}) {
		description.italic = italic;
		for (const std::string text : {"田", "j", "W"}) {
			const Picture bare = paint(text);
			for (const TextStyle &style : styles) {
				const Picture picture = paint(text, style);
				const std::string name = text + (italic ? " italic" : "") + ", outline " +
							 std::to_string(style.outline_size) + ", glow " +
							 std::to_string(style.glow_size) + ", depth " +
							 std::to_string(style.depth_3d);
				EXPECT_GT(picture.columns().first, 0) << name;
				EXPECT_LT(picture.columns().last, picture.width - 1) << name;
				EXPECT_GT(picture.rows().first, 0) << name;
				EXPECT_LT(picture.rows().last, picture.height - 1) << name;
				// A glow adds its own room and faint ink, so only the borders are checked for it.
				if (style.glow_size > 0)
					continue;

				// The ink stays where it was, and reaches out by the outline or the depth. Wine slants
				// a path by a pixel or two more than the text that it draws.
				const int reach = style.outline_size + std::max(style.outline_size, style.depth_3d);
				EXPECT_NEAR(picture.columns().first, bare.columns().first, 2) << name;
				EXPECT_NEAR(picture.columns().last, bare.columns().last + reach, 2) << name;
				EXPECT_NEAR(picture.rows().first, bare.rows().first, 2) << name;
				EXPECT_NEAR(picture.rows().last, bare.rows().last + reach, 2) << name;
			}
		}
	}
}

// Plain text whose ink lies within its lines gains no room, so that it keeps its size and place.
TEST_F(Rasteriser, LeavesPlainTextThatFitsAsItIs)
{
	for (const int size : {24, 50, 100}) {
		description.size = size;
		const auto font = platform::makeTextFont(description);
		for (const std::string text : {"流光字文本", "田", "流\n光字", "一"}) {
			const TextStyle style{.font_size = size};
			const CanvasLayout layout = layOutText(*font, text, style).value();
			const auto ink = font->ink(layout.box).value();
			if (ink.left < layout.box.x || ink.top < layout.box.y || ink.right > layout.box.size.width ||
			    ink.bottom > layout.box.size.height)
				continue;
			// Appended as a char, the '\0' becomes part of the string; inside the literal it would
			// end it.
			const auto measured = font->measure(text + "\n" + '\0', style.align, true).value();
			EXPECT_EQ(layout.box.x, 0) << text << " at " << size;
			EXPECT_EQ(layout.box.y, 0) << text << " at " << size;
			EXPECT_LE(layout.width, std::max(static_cast<int>(std::ceil(measured.width)), size) + 1)
				<< text << " at " << size;
		}
	}
	description.size = 24;
	EXPECT_EQ(paint("流光字文本").width, 120);
}

TEST_F(Rasteriser, TiltsAboutTheMiddleOfAWiderCanvas)
{
	expectTilt({.outline_size = 2});
}

TEST_F(Rasteriser, AlignsShortLinesWithTheLongest)
{
	for (const int outline : {0, 2}) {
		for (const auto &[align, middle] :
		     {std::pair{TextAlign::Left, 50}, {TextAlign::Center, 150}, {TextAlign::Right, 250}}) {
			// Only the upper half is looked at, which holds the short line: one em of three, so
			// its middle is at 50, 150 or 250. The outline shifts it by 2, within the tolerance.
			const Picture picture = paint("田\n流光字", {.align = align, .outline_size = outline});
			EXPECT_NEAR(picture.columns(0, picture.height / 2 - 1).middle(), middle, 5);
		}
	}
}

TEST_F(Rasteriser, FillsWithStraightAlpha)
{
	// Half of 255 rounds down to 0x7F. The colour is not scaled with it: premultiplied, its
	// channels would be about halved.
	const Picture picture = paint("丨", {.color = 0xF08020, .opacity = 50});
	EXPECT_PRED3(isNear, picture.at(picture.columns().middle(), picture.rows().middle()), 0x7FF08020, 2);
	EXPECT_EQ(picture.at(0, 0), 0U);
}

TEST_F(Rasteriser, StretchesTheGradientOverTheCanvas)
{
	// share gives how much of the second colour a point has, from its place as shares u and v of
	// the canvas. At 180 degrees and u = 0.2 it is 0.8: blue 204, red 51.
	const struct {
		float degrees;
		double (*share)(double u, double v);
	} cases[] = {
		{0, [](double u, double) { return u; }},
		{90, [](double, double v) { return v; }},
		{45, [](double u, double v) { return (u + v) / 2; }},
		{180, [](double u, double) { return 1 - u; }},
	};
	for (const auto &[degrees, share] : cases) {
		const Picture picture = paint(
			"丨田田",
			{.color = 0xFF0000, .gradient = true, .gradient_color = 0x0000FF, .gradient_dir = degrees});
		// A point a little inside the lower left of the ink, clear of the edge that anti-aliasing
		// blends.
		const int y = picture.rows().last - 15;
		const int x = picture.columns(y, y).first + 4;
		const auto blue = static_cast<Argb>(255 * share(1.0 * x / picture.width, 1.0 * y / picture.height));
		EXPECT_PRED3(isNear, picture.at(x, y), 0xFF000000 | (255 - blue) << 16 | blue, 4) << degrees;
	}
}

TEST_F(Rasteriser, StacksGlowExtrusionOutlineAndFill)
{
	description.size = 200;
	TextStyle style{.color = 0xFFFF00,
			.outline_size = 4,
			.outline_color = 0xFF0000,
			.glow_size = 30,
			.glow_color = 0x00FF00,
			.depth_3d = 10,
			.depth_3d_color = 0x0000FF};
	const Span stem = paint("丨").columns();

	for (const bool shaderColoring : {false, true}) {
		style.shader_coloring = shaderColoring;
		const Picture picture = paint("丨", style);
		// Moves a column of the plain picture by the room for the glow, 72, and for the outline,
		// 4.
		const auto at = [&](int x) { return picture.at(x + 72 + 4, picture.rows().middle()); };
		EXPECT_EQ(at(stem.first + 3), shaderColoring ? 0xFFFFFFFF : 0xFFFFFF00);
		EXPECT_THAT((std::array{at(stem.first - 2), at(stem.last + 2)}), ElementsAre(0xFFFF0000, 0xFFFF0000));
		// Beyond the outline's 4 but within the depth of 10, and on the right, where the extrusion
		// goes.
		EXPECT_PRED3(isNear, at(stem.last + 7), shaderColoring ? 0xEF0000FF : 0xFF0000FF, 1);

		// Six strokes reach this far, with the alphas 2, 6, 12, 23, 41 and 67.
		EXPECT_PRED3(isNear, at(stem.first - 16), 0x7A00FF00, 12);
		// The strokes above, painted over each other, let through about 0.52 of what lies behind,
		// which leaves an alpha of 122, or 0x7A. Out here the glow has ended, though the canvas
		// goes on.
		EXPECT_EQ(at(stem.first - 33), 0U);
	}
}

TEST_F(Rasteriser, PathsHaveNoUnderlineAndCanHaveHardEdges)
{
	// An underline would run the whole em, 100, while the bare stem is under 20 wide.
	description.underline = true;
	EXPECT_LT(paint("丨", {.outline_size = 1}).columns().length(), 20);
	EXPECT_FALSE(paint("流", {.antialias = false, .outline_size = 2}).hasSoftEdges());
}

TEST_F(Rasteriser, PlainTextTakesTiltUnderlineAndHardEdges)
{
	EXPECT_TRUE(paint("流").hasSoftEdges());
	if (std::getenv("WINEPREFIX"))
		GTEST_SKIP() << "Wine's DrawString knows none of the three";

	expectTilt({});
	EXPECT_FALSE(paint("流", {.antialias = false}).hasSoftEdges());
	description.underline = true;
	EXPECT_GT(paint("丨").columns().length(), 90);
}

TEST_F(Rasteriser, FallsBackFromAFaceThatIsNotInstalled)
{
	description.face = "没有这种字体";
	// Ink this wide shows that another font drew the letters.
	EXPECT_GT(paint("Wall").columns().length(), 150);
}

} // namespace
} // namespace quelvar::test
