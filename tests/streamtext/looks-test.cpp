// Decorated text looks as it did when it was painted by strokes of the glyphs' outline: the pictures in
// looks/ are of that code. This runs on QPainter and, under Wine, on GDI+, each against its own pictures.
#include "streamtext/rasteriser.hpp"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quelvar::test {
namespace {

using platform::Argb;

// Anti-aliased edges may move by up to a pixel, and by a little more than that at the faint end of a glow.
constexpr int tolerance = 24;

struct Look {
	const char *name;
	TextStyle style;
};

const Look looks[] = {
	{"glow", {.color = 0xFFFF00, .glow_size = 12, .glow_color = 0x00FF88, .glow_opacity = 80}},
	{"outline", {.color = 0xFFFF00, .outline_size = 6, .outline_color = 0xFF0000}},
	{"glow-and-outline",
	 {.color = 0xFFFF00,
	  .outline_size = 4,
	  .outline_color = 0xFF0000,
	  .glow_size = 16,
	  .glow_color = 0x00FF88,
	  .glow_opacity = 80}},
	{"extrusion", {.color = 0xFFFF00, .depth_3d = 10, .depth_3d_color = 0x3366CC}},
	{"extrusion-under-shader-colouring",
	 {.glow_size = 8, .glow_color = 0x00FF88, .depth_3d = 10, .depth_3d_color = 0x333333, .shader_coloring = true}},
	{"tilt",
	 {.color = 0xFFFF00,
	  .outline_size = 3,
	  .outline_color = 0xFF0000,
	  .glow_size = 10,
	  .glow_color = 0x00FF88,
	  .tilt_angle = 20}},
	{"translucent-with-gradient",
	 {.color = 0xFFFF00,
	  .opacity = 60,
	  .gradient = true,
	  .gradient_color = 0x0000FF,
	  .gradient_dir = 45,
	  .outline_size = 3,
	  .outline_color = 0xFFFFFF,
	  .glow_size = 10,
	  .glow_color = 0xFF00FF}},
};

struct Image {
	int width = 0;
	int height = 0;
	std::vector<Argb> pixels;
};

std::string fileOf(const char *name)
{
	return std::string(LOOKS) + name + ".pam";
}

// PAM, which image viewers show: a short header, then red, green, blue and alpha.
void save(const Image &image, const char *name)
{
	std::ofstream file(fileOf(name), std::ios::binary);
	file << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height
	     << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
	for (const Argb pixel : image.pixels) {
		const char bytes[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
				      static_cast<char>(pixel), static_cast<char>(pixel >> 24)};
		file.write(bytes, 4);
	}
}

Image load(const char *name)
{
	std::ifstream file(fileOf(name), std::ios::binary);
	Image image;
	std::string word;
	while (file >> word && word != "ENDHDR") {
		if (word == "WIDTH")
			file >> image.width;
		else if (word == "HEIGHT")
			file >> image.height;
	}
	file.get();
	const std::string bytes{std::istreambuf_iterator<char>(file), {}};
	if (bytes.size() != static_cast<size_t>(image.width) * image.height * 4)
		throw std::runtime_error("Cannot read " + fileOf(name));
	for (size_t at = 0; at < bytes.size(); at += 4) {
		const auto byte = [&](size_t offset) {
			return static_cast<Argb>(static_cast<uint8_t>(bytes[at + offset]));
		};
		image.pixels.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
	}
	return image;
}

// Premultiplied, so that the colour of what can hardly be seen hardly counts.
std::array<int, 4> premultiplied(Argb pixel)
{
	const auto alpha = static_cast<int>(pixel >> 24);
	const auto channel = [&](int shift) { return static_cast<int>(pixel >> shift & 0xFF) * alpha / 255; };
	return {channel(16), channel(8), channel(0), alpha};
}

// How far the pixel lies outside what the pixels at and around its place span, in the channel where it lies
// farthest. So an edge may move by up to a pixel.
int distanceFromAround(const Image &image, int x, int y, Argb pixel)
{
	std::array<int, 4> least{255, 255, 255, 255};
	std::array<int, 4> most{};
	for (int aroundY = std::max(y - 1, 0); aroundY <= std::min(y + 1, image.height - 1); ++aroundY) {
		for (int aroundX = std::max(x - 1, 0); aroundX <= std::min(x + 1, image.width - 1); ++aroundX) {
			const auto around =
				premultiplied(image.pixels[static_cast<size_t>(aroundY) * image.width + aroundX]);
			for (size_t each = 0; each < 4; ++each) {
				least[each] = std::min(least[each], around[each]);
				most[each] = std::max(most[each], around[each]);
			}
		}
	}
	const auto own = premultiplied(pixel);
	int farthest = 0;
	for (size_t each = 0; each < 4; ++each)
		farthest = std::max({farthest, least[each] - own[each], own[each] - most[each]});
	return farthest;
}

struct Looks : testing::Test {
	void SetUp() override { ASSERT_TRUE(platform::startTextEngine()); }
	void TearDown() override { platform::stopTextEngine(); }

	static Image paint(TextStyle style)
	{
		const platform::FontDescription description{.face = "Microsoft YaHei", .size = 32};
		style.font_size = description.size;
		const auto font = platform::makeTextFont(description);
		const CanvasLayout layout = layOutText(*font, "流田", style).value();
		return {layout.width, layout.height, paintText(*font, layout, style)};
	}
};

TEST_F(Looks, StayAsTheyWere)
{
	for (const Look &look : looks) {
		const Image now = paint(look.style);
		if (std::getenv("QUELVAR_RECORD_LOOKS")) {
			save(now, look.name);
			continue;
		}
		const Image before = load(look.name);
		ASSERT_EQ(now.width, before.width) << look.name;
		ASSERT_EQ(now.height, before.height) << look.name;
		int inked = 0;
		int off = 0;
		for (int y = 0; y < now.height; ++y) {
			for (int x = 0; x < now.width; ++x) {
				const Argb pixel = now.pixels[static_cast<size_t>(y) * now.width + x];
				inked += pixel >> 24 != 0;
				off += distanceFromAround(before, x, y, pixel) > tolerance;
			}
		}
		std::printf("%s: %d of %d inked pixels off by more than %d\n", look.name, off, inked, tolerance);
		// Wine's GDI+ drew the strokes without anti-aliasing, and with bevelled joins that stuck out at sharp
		// corners. Now the joins are round there too.
		EXPECT_LE(off, inked / (std::getenv("WINEPREFIX") ? 10 : 100)) << look.name;
	}
}

} // namespace
} // namespace quelvar::test
