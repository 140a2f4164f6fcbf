/*
 * Checks the copy that derives alpha from colour, and the feed that runs a capture function on a
 * thread of its own and hands finished frames to whoever takes them.
 */
#include "lyrics/alpha.hpp"
#include "lyrics/frame-feed.hpp"
#include "support/qt.hpp"

#include <atomic>
#include <future>

namespace quelvar::test {
namespace {

TEST(Alpha, IsTheLargestColourWhateverItWasBefore)
{
	// Seven, so that some are left over after the groups of four.
	const uint32_t source[] = {0xFF000000, 0x00FFFFFF, 0x11801020, 0xFF107F20, 0x001020C0, 0xFF000001, 0x00908F8E};
	// The eighth pixel has no source and must keep its value. In 0xFF107F20 the largest colour is
	// 7F, which gives 0x7F107F20.
	std::vector<uint32_t> target(8, 0x12345678);
	copyWithAlphaFromColour(source, target.data());
	EXPECT_EQ(target, (std::vector<uint32_t>{0x00000000, 0xFFFFFFFF, 0x80801020, 0x7F107F20, 0xC01020C0, 0x01000001,
						 0x90908F8E, 0x12345678}));
}

TEST(FrameFeed, NeverWaitsForAHungCapture)
{
	std::promise<void> recover;
	auto hanging = std::make_shared<std::atomic<bool>>(false);
	{
		// The feed is destroyed while this still waits, so the function owns all it touches. Its
		// copy of the pointer goes when the thread ends, which brings use_count back to 1.
		FrameFeed feed([hanging, recovered = recover.get_future().share()](LyricFrame &) {
			*hanging = true;
			recovered.wait();
		});
		ASSERT_TRUE(pollUntil([&] { return hanging->load(); }));
		feed.take([](const LyricFrame &) { ADD_FAILURE() << "a half-made frame was handed over"; });
	}
	recover.set_value();
	EXPECT_TRUE(pollUntil([&] { return hanging.use_count() == 1; })) << "the thread did not end";
}

TEST(FrameFeed, HandsOverEachFrameOnceAndAtMostThirtyASecond)
{
	const auto start = std::chrono::steady_clock::now();
	// The width numbers the frames. Ten of them have nine gaps, so at least 297 ms must pass.
	FrameFeed feed([](LyricFrame &frame) { ++frame.size.width; });
	int taken = 0;
	ASSERT_TRUE(pollUntil([&] {
		feed.take([&](const LyricFrame &frame) { EXPECT_EQ(frame.size.width, ++taken); });
		return taken == 10;
	}));
	EXPECT_GE(std::chrono::steady_clock::now() - start, 9 * 33ms);
}

} // namespace
} // namespace quelvar::test
