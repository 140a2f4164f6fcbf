/*
 * Measures the alpha pass over lyric pixels against memcpy, and counts the bitmaps and textures
 * made while a window is captured 100 times. The counts come from wrappers that the linker puts in
 * place of the real functions: each adds to its counter and passes the call on unchanged.
 */
#include "measure.hpp"

#include "common/scene.hpp"
#include "lyrics/alpha.hpp"
#include "lyrics/capture-source.hpp"
#include "platform/window-bitmap.hpp"
#include "support/fake-player.hpp"
#include "support/obs-test.hpp"

#include <atomic>
#include <cstring>
#include <random>

namespace quelvar::test {
namespace {

// Atomic, because the test thread reads the counters while captures may be running on another
// thread. They are never reset, so they cover the whole process.
std::atomic<int> bitmapsMade;
std::atomic<int> texturesMade;
std::atomic<int> uploads;

} // namespace

// The linker sends the module's calls here; see CMakeLists.txt.
#define CREATE_BITMAP "_ZN7quelvar8platform12WindowBitmap6createENS0_10WindowSizeE"
// The asm labels tie the two declarations to the linker's symbol names: the first reaches the real
// function, the second is what callers reach in its place.
decltype(platform::WindowBitmap::create) realCreateBitmap asm("__real_" CREATE_BITMAP);
decltype(platform::WindowBitmap::create) countedCreateBitmap asm("__wrap_" CREATE_BITMAP);
extern "C" decltype(gs_texture_create) __real_gs_texture_create;
extern "C" decltype(gs_texture_set_image) __real_gs_texture_set_image;

std::unique_ptr<platform::WindowBitmap> countedCreateBitmap(platform::WindowSize size)
{
	++bitmapsMade;
	return realCreateBitmap(size);
}

extern "C" gs_texture_t *__wrap_gs_texture_create(uint32_t width, uint32_t height, gs_color_format format,
						  uint32_t levels, const uint8_t **data, uint32_t flags)
{
	++texturesMade;
	return __real_gs_texture_create(width, height, format, levels, data, flags);
}

extern "C" void __wrap_gs_texture_set_image(gs_texture_t *texture, const uint8_t *data, uint32_t lineSize, bool flip)
{
	++uploads;
	__real_gs_texture_set_image(texture, data, lineSize, flip);
}

namespace {

using Lyrics = ObsTest;

TEST(LyricPixels, AlphaPass)
{
	std::vector<uint32_t> source(1920 * 200);
	std::vector<uint32_t> target(source.size());
	// The generator has its default seed, so each run works on the same pixels.
	std::ranges::generate(source, std::mt19937());

	const auto alpha = [&] { copyWithAlphaFromColour(source, target.data()); };
	const auto copy = [&] { std::memcpy(target.data(), source.data(), source.size() * 4); };
	// A single pass is very short, so the median is taken over many rounds.
	const Comparison time = compare(
		501, [&] { return secondsFor(alpha); }, [&] { return secondsFor(copy); });
	// In each round memcpy runs last, so the target must now equal the source. Reading the target
	// here also keeps the compiler from dropping the writes.
	EXPECT_EQ(target, source);
	report({"Lyrics: alpha pass over 1920 x 200 against memcpy", time.ratio(), "x", Figure::AtMost, 3,
		time.inMilliseconds()});
}

TEST_F(Lyrics, CapturesOfOneSize)
{
	const FakePlayer player("Player.exe", {"bench", "lyrics", {1400, 200}});
	registerPrintWindowCapture();
	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "window", "lyrics:bench:Player.exe");
	const OBSSourceAutoRelease source = createSource(printWindowCaptureId, "歌词", settings);
	// One texture upload stands for one capture, so by now at least 100 have gone through the
	// wrappers.
	ASSERT_TRUE(pollUntil([] { return uploads >= 100; }));

	report({"Lyrics: bitmaps made for 100 captures", bitmapsMade * 1.0, "", Figure::AtMost, 1});
	report({"Lyrics: textures made for 100 captures", texturesMade * 1.0, "", Figure::AtMost, 1});
}

} // namespace
} // namespace quelvar::test
