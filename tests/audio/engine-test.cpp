/*
 * Runs an AudioOutputEngine against a fake sound server and counts the streams that it opens
 * there. An engine follows the active sources of one track and keeps a stream for each, so the
 * tests show, hide, remove and churn tone sources and take devices away. Attaching and detaching
 * happen with a delay, so most results are polled for, and the log tells which source was meant.
 */
#include "audio/audio-output-engine.hpp"

#include "support/obs-test.hpp"
#include "support/sound.hpp"

namespace quelvar::test {
namespace {

using testing::ElementsAre;

struct Engine : ObsTest {
	SoundServer sound;
	// Initialised after the server that it calls, because members are set up in the order of their
	// declaration.
	QString device = sound.addDevice("cable", "CABLE");

	bool streamsBecome(qsizetype count) const
	{
		return pollUntil([&] { return sound.streamCount() == count; });
	}
};

TEST_F(Engine, AttachesOnlyActiveSourcesOfItsTrack)
{
	const ToneSource wanted("wanted");
	const ToneSource browser("browser", "browser_source");
	const ToneSource otherTrack("other track");
	const ToneSource late("late");
	// Clears bit 2, the track that the engine below listens to. Tracks count from 0 here and from
	// 1 in the log, hence 轨道=3.
	obs_source_set_audio_mixers(otherTrack.source, 0b111011);
	for (const ToneSource *tone : {&wanted, &browser, &otherTrack})
		obs_scene_add(scene, tone->source);

	AudioOutputEngine engine(2, device, "线缆");
	// start() gives back something that is false on success.
	EXPECT_FALSE(engine.start());
	EXPECT_TRUE(log.contains("创建处理器: 轨道=3, 采样率=48000, 声道=2, 设备=线缆"));
	// The browser source and the one off the track are left out, and "late" is not in the scene
	// yet.
	EXPECT_TRUE(log.contains("正在监听 1 个源"));

	obs_sceneitem_t *item = obs_scene_add(scene, late.source);
	EXPECT_TRUE(streamsBecome(2));
	EXPECT_THAT(log.lines().filter("已挂载源"), ElementsAre(HasText("'wanted'"), HasText("'late'")));

	obs_sceneitem_set_visible(item, false);
	EXPECT_TRUE(streamsBecome(1));
	EXPECT_THAT(log.lines().filter("已卸载源"), ElementsAre(HasText("'late'")));

	engine.stop();
	EXPECT_TRUE(streamsBecome(0));
}

TEST_F(Engine, HoldsNoSourceThatWasRemoved)
{
	AudioOutputEngine engine(0, device, {});
	EXPECT_FALSE(engine.start());
	const ToneSource tone("tone");
	obs_set_output_source(1, tone.source);
	ASSERT_TRUE(streamsBecome(1));

	// OBS looks for leftover sources as soon as it has removed them, so this cannot wait for the next frame.
	obs_source_remove(tone.source);
	EXPECT_TRUE(log.contains("已卸载源: 'tone'"));

	obs_set_output_source(1, nullptr);
	waitForFrames(2);
	// A removed source stays detached even when it becomes active again, so the number of
	// attachments stays at 1.
	obs_set_output_source(1, tone.source);
	waitForFrames(2);
	EXPECT_EQ(log.lines().filter("已挂载源").size(), 1);
	obs_set_output_source(1, nullptr);
}

TEST_F(Engine, WaitsQuietlyForADeviceThatIsGone)
{
	const ToneSource tone("tone");
	obs_scene_add(scene, tone.source);
	AudioOutputEngine engine(0, device, {});
	EXPECT_FALSE(engine.start());
	ASSERT_TRUE(streamsBecome(1));

	for (int loss = 1; loss <= 2; ++loss) {
		sound.removeDevices();
		// Another device is present, but the engine must not turn to it.
		sound.addDevice("speakers", "Speakers");
		ASSERT_TRUE(
			pollUntil([&] { return log.lines().filter("源 'tone' WASAPI 初始化失败").size() == loss; }));
		// Time enough for repeated attempts to show up as further log lines. One per loss is
		// allowed.
		runEventsFor(1s);
		EXPECT_EQ(log.lines().filter("无法获取设备").size(), loss);
		EXPECT_EQ(sound.streamCount(), 0);

		sound.addDevice("cable", "CABLE");
		EXPECT_TRUE(streamsBecome(1));
	}
}

// The fixture fails the test on a leftover source, and ctest on a deadlock.
TEST_F(Engine, StartsAndStopsWhileOtherThreadsChurnSources)
{
	const auto churn = [](const std::stop_token &stop, uint32_t channel) {
		for (int round = 0; !stop.stop_requested(); ++round) {
			const ToneSource tone(QString("tone %1.%2").arg(channel).arg(round));
			obs_set_output_source(channel, tone.source);
			// Between 0 and 60 ms, so the sources change at shifting points of the engine's own
			// cycle.
			std::this_thread::sleep_for(round % 7 * 10ms);
			if (round % 2 == 0)
				obs_source_remove(tone.source);
			obs_set_output_source(channel, nullptr);
		}
	};
	// Each thread is told to stop and is joined when the array is destroyed, at the end of the
	// test.
	const std::array churners = {std::jthread(churn, 1), std::jthread(churn, 2), std::jthread(churn, 3)};

	for (int cycle = 0; cycle < 400; ++cycle) {
		// There is no call of stop(), so the destructor alone has to detach everything.
		AudioOutputEngine engine(0, device, {});
		EXPECT_FALSE(engine.start());
		std::this_thread::sleep_for(cycle % 8 * 3ms);
	}
	EXPECT_TRUE(log.contains("已卸载源"));
	EXPECT_TRUE(streamsBecome(0));
}

} // namespace
} // namespace quelvar::test
