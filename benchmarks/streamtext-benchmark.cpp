#include "measure.hpp"

#include "streamtext/fixture.hpp"

namespace quelvar::test {
namespace {

struct StreamingText : TextSourceTest {
	static OBSSourceAutoRelease makeTitle(int effect)
	{
		return makeText({{"text", "欢迎来到直播间"}, {"font", fontOfSize(256)}, {"effect_type", effect}});
	}

	// Reading the result back waits for the GPU. That happens once for many frames, and so hardly counts.
	static double secondsPerFrame(obs_source_t *source)
	{
		constexpr int frames = 20;
		double seconds = 0;
		onGraphicsThread([&] { seconds = secondsFor([source] { renderSource(source, frames); }); });
		return seconds / frames;
	}
};

TEST_F(StreamingText, FrameAgainstAnImage)
{
	const OBSSourceAutoRelease plain = makeTitle(0);
	ASSERT_TRUE(frameAt(plain, 0).save(folder / "text.png"));
	const OBSSourceAutoRelease image =
		obs_source_create_private("image_source", "图像", toData({{"file", folder / "text.png"}}));
	ASSERT_TRUE(pollUntil([&] { return sizeOf(image) == sizeOf(plain); }));

	const auto againstImage = [&image](obs_source_t *text, int rounds) {
		return compare(
			rounds, [text] { return secondsPerFrame(text); }, [&image] { return secondsPerFrame(image); });
	};
	const Comparison time = againstImage(plain, 9);
	report({"Frame of plain text against the image source", time.ratio(), "x", Figure::AtMost, 2,
		time.inMilliseconds()});

	Comparison costliest{0, 1};
	QString name;
	for (int effect = 1; effect < 16; ++effect) {
		if (const Comparison each = againstImage(makeTitle(effect), 3); each.ratio() > costliest.ratio()) {
			costliest = each;
			name = textEffectNames[effect];
		}
	}
	report({"Frame of the costliest effect against the image source", costliest.ratio(), "x", Figure::None, 0,
		name + ": " + costliest.inMilliseconds()});
}

TEST_F(StreamingText, Rasters)
{
	const OBSSourceAutoRelease text = makeTitle(1);
	obs_scene_add(scene, text);
	const auto rastersFor = [](auto work) {
		const int before = spy.uploads();
		work();
		waitForFrames(framesPerSecond * 2);
		return static_cast<double>(spy.uploads() - before);
	};
	report({"Rasters and uploads in 60 frames of animated text", rastersFor([] {}), "", Figure::AtMost, 0});

	const auto burst = [&text] {
		for (int count = 1; count <= 100; ++count) {
			obs_source_update(text, toData({{"text", QString("倒计时 %1").arg(count)}}));
			if (count % 10 == 0)
				waitForFrames(1);
		}
	};
	report({"Rasters and uploads for a burst of 100 updates", rastersFor(burst), "", Figure::AtMost, 1});
}

} // namespace
} // namespace quelvar::test
