/*
 * Drives the streaming text source through libobs: settings go in as JSON, and the tests check
 * what is read from them, which property rows show, what is drawn, and how many textures the spy
 * counted. Tests about timing work inside onGraphicsThread, where they update, step the clock by
 * hand with tick and then let finishPictures complete the painting; the others poll until the size
 * is right. The last two tests use no source and call makePicture and Errand directly, to see how
 * soon work stops once it is cancelled.
 */
#include "streamtext/fixture.hpp"

#include <thread>

namespace quelvar::test {
namespace {

using testing::ElementsAre;

struct TextSource : TextSourceTest {
	static StreamingTextSettings read(const QJsonObject &json, const StreamingTextSettings &previous = {})
	{
		// Defaults in OBS data lie beneath the values that were set, so adding them after the JSON
		// fills only its gaps.
		const OBSDataAutoRelease settings = toData(json);
		streaming_text_get_defaults(settings);
		return readStreamingTextSettings(settings, previous);
	}

	// As the properties window shows them when it opens, without those that it always shows.
	static QString optionalRows(const QJsonObject &settings)
	{
		const OBSSourceAutoRelease source = makeText(settings);
		const platform::Owned<obs_properties_t, obs_properties_destroy> properties(
			obs_source_properties(source));
		const QStringList always = QString("copyright_info font text antialiasing align outline glow "
						   "depth_3d_enabled tilt_angle slideshow effect_type")
						   .split(' ');
		QStringList names;
		int count = 0;
		for (obs_property_t *row = obs_properties_first(properties.get()); row;
		     obs_property_next(&row), ++count) {
			// Collects each row whose visibility differs from what the list says. That is an
			// optional row that shows, but also a basic row that is hidden, so losing a basic row
			// spoils the expected text as well.
			if (obs_property_visible(row) != always.contains(obs_property_name(row)))
				names.append(obs_property_name(row));
		}
		// Counts hidden rows too, so a row added to or removed from the properties has to be
		// matched here.
		EXPECT_EQ(count, 38);
		return names.join(' ');
	}

	// Samples the centre of the frame, so the text needs a stroke that passes through it, as 丨
	// does.
	static QRgb stemColor(obs_source_t *source)
	{
		const QImage frame = frameAt(source, 0);
		return frame.pixel(frame.rect().center());
	}
};

TEST_F(TextSource, IsRegisteredOnceAndSharesItsEffect)
{
	startStreamingText();
	const OBSSourceAutoRelease first = makeText({{"text", "一"}});
	const OBSSourceAutoRelease second = makeText({{"text", "二"}});

	// The match is exact: a second registration line, or another shader compilation for the second
	// source, would fail it.
	EXPECT_THAT(log.lines().filter("[流光字]"), ElementsAre("info: [流光字] streaming_text_gdiplus 源注册成功",
								"info: [流光字] 内嵌 shader 编译成功"));
	EXPECT_STREQ(obs_source_get_display_name("streaming_text_gdiplus"), "流光字文本");
	EXPECT_EQ(obs_source_get_output_flags(first), 0x8049U);
}

TEST_F(TextSource, ReadsOutOfRangeValuesAsTheirFallbacks)
{
	const StreamingTextSettings settings = read({{"font", QJsonObject{{"face", ""}, {"size", -3}, {"flags", 10}}},
						     {"glow", true},
						     {"glow_size", 0},
						     {"depth_3d_enabled", true},
						     {"depth_3d", 0},
						     {"slide_time", 0},
						     {"trans_speed", 0},
						     {"effect_speed", -1},
						     {"sweep_width", 2},
						     {"stay_time", -2}});
	// Flags of 10 are 2 + 8, which sets the second and fourth of the four booleans. The empty face
	// and the negative size each take their fallback.
	EXPECT_EQ(settings.font, (platform::FontDescription{"Arial", 256, false, true, false, true}));
	EXPECT_EQ(settings.style.glow_size, 1);
	EXPECT_EQ(settings.style.depth_3d, 1);
	EXPECT_EQ(settings.show.slide_time, 5);
	EXPECT_EQ(settings.show.trans_speed, 0.5);
	EXPECT_EQ(settings.effect.effect_speed, 3);
	EXPECT_EQ(settings.effect.sweep_width, 25);
	EXPECT_EQ(settings.effect.stay_time, 0);

	const StreamingTextSettings before = read({{"trans_type", 3}, {"trans_dir", 2}, {"effect_type", 15}});
	// Cut down to 32 bits, the last value would be 1 and pass for a known choice, so it shows that
	// the range is checked on the full 64 bits.
	for (const qint64 unknown : {qint64{-1}, qint64{16}, (qint64{1} << 32) + 1}) {
		const auto after =
			read({{"trans_type", unknown}, {"trans_dir", unknown}, {"effect_type", unknown}}, before);
		// An unknown transition or direction keeps the previous value, here 3 and 2, while an
		// unknown effect becomes None instead of the previous 15.
		EXPECT_EQ(after.show.trans_type, SlideTransition::Swipe);
		EXPECT_EQ(after.show.trans_dir, 2U);
		EXPECT_EQ(after.effect.effect_type, TextEffect::None);
	}
}

TEST_F(TextSource, ShowsTheRowsThatApply)
{
	// Names are expected in the order of the property rows. Some choices hide what others would
	// show: flow_dir 3 drops the flow_angle that flow_dir 1 keeps, and effect 7 hides even the
	// gradient switch although gradient is on.
	const std::pair<QJsonObject, QString> cases[] = {
		{{{"gradient", true}}, "color opacity gradient gradient_color gradient_opacity gradient_dir"},
		{{{"effect_type", 1}, {"outline", true}, {"glow", true}},
		 "outline_size outline_color outline_opacity glow_color glow_size glow_opacity "
		 "effect_speed flow_dir flow_angle"},
		{{{"effect_type", 2}, {"flow_dir", 1}},
		 "effect_color1 effect_color2 effect_speed sweep_width flow_dir flow_angle"},
		{{{"effect_type", 2}, {"flow_dir", 3}},
		 "effect_color1 effect_color2 effect_speed sweep_width flow_dir"},
		{{{"effect_type", 4}, {"depth_3d_enabled", true}},
		 "depth_3d depth_3d_color effect_color1 effect_speed"},
		{{{"effect_type", 7}, {"gradient", true}}, "color opacity effect_speed"},
		{{{"effect_type", 9}}, "effect_color1 effect_speed flow_dir stay_time"},
		{{{"effect_type", 15}, {"slideshow", true}},
		 "slide_time trans_type trans_dir trans_speed loop effect_speed rainbow_glow_opacity"},
	};
	for (const auto &[settings, rows] : cases)
		EXPECT_EQ(optionalRows(settings), rows);
}

TEST_F(TextSource, RastersOnceWhenABurstOfUpdatesHasEnded)
{
	// Red is the lowest byte of the setting: 0x2080F0 is blue 0x20, green 0x80 and red 0xF0.
	const OBSSourceAutoRelease source = makeText({{"text", "丨"}, {"color", 0x2080F0}});
	EXPECT_EQ(stemColor(source), qRgb(0xF0, 0x80, 0x20));

	const int made = spy.texturesMade;
	const int refilled = spy.texturesRefilled;
	onGraphicsThread([&] {
		// Each update restarts the wait, so 100 gaps of 0.14 s paint nothing. The further 0.02 s
		// brings the quiet time after the last update to 0.16 s, which is enough. The wait must
		// therefore end between these two values.
		for (int blue = 1; blue <= 100; ++blue) {
			updateNow(source, {{"color", blue << 16}});
			tick(source, 0.14F);
		}
		EXPECT_EQ(spy.texturesRefilled, refilled);
		tick(source, 0.02F);
		finishPictures(source);
		EXPECT_EQ(spy.texturesRefilled, refilled + 1);
		// Another second of quiet must not paint again; the counts after the block check that.
		tick(source, 1);
	});
	EXPECT_EQ(stemColor(source), qRgb(0, 0, 100));
	EXPECT_EQ(spy.texturesRefilled, refilled + 1);
	// Every picture has the same size, so the existing texture is refilled and no new one is made.
	EXPECT_EQ(spy.texturesMade, made);
}

TEST_F(TextSource, GoesOnShowingItsLastPictureWhileTheNextIsMade)
{
	// A wide glow and outline take a good while to paint.
	const QJsonObject slow = {{"text", "流流流流"}, {"font", fontOfSize(48)}, {"glow", true},
				  {"glow_size", 40},    {"outline", true},        {"outline_size", 20}};
	const OBSSourceAutoRelease source = makeText(slow);
	const QImage before = frameAt(source, 0);
	const auto secondsFor = [](auto work) {
		const auto start = std::chrono::steady_clock::now();
		work();
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	};
	onGraphicsThread([&] {
		updateNow(source, {{"text", "流流流"}});
		const double tickSeconds = secondsFor([&] { tick(source, 1); });
		EXPECT_EQ(renderSource(source), before);
		const double makingSeconds = secondsFor([&] { finishPictures(source); });
		// Compares two durations from the same machine instead of using a fixed limit, so a slow
		// machine stretches both sides. The tick may take at most a tenth of the painting time,
		// which it could not if it painted by itself.
		EXPECT_LT(tickSeconds * 10, makingSeconds) << tickSeconds << " s of " << makingSeconds << " s";
		EXPECT_LT(sizeOf(source).width(), before.width());
	});

	// Gone while its picture is being made.
	const OBSSourceAutoRelease doomed = makeText(slow);
	onGraphicsThread([&] {
		updateNow(doomed, {{"text", "流流流"}});
		tick(doomed, 1);
	});
}

TEST_F(TextSource, FollowsItsTextAndFont)
{
	const OBSSourceAutoRelease source = makeText({});
	EXPECT_EQ(sizeOf(source), QSize(0, 0));

	// The steps build on each other, since an update merges into the settings: two characters of
	// 50 make 100, the same two at 80 make 160, and a lone line break has no width.
	const std::pair<QJsonObject, int> steps[] = {
		{{{"text", "流光"}}, 100}, {{{"font", fontOfSize(80)}}, 160}, {{{"text", "\n"}}, 0}};
	for (const auto &[changes, width] : steps) {
		obs_source_update(source, toData(changes));
		EXPECT_TRUE(pollUntil([&, width = width] { return sizeOf(source).width() == width; })) << width;
	}
}

TEST_F(TextSource, RestartsItsClockOnlyForAnotherEffect)
{
	const OBSSourceAutoRelease source = makeText({{"text", "流"}});
	onGraphicsThread([&] {
		// A reference, not a copy, so each check below sees the clock as it stands then.
		const double &clock = recordOf(source).anim_time;
		updateNow(source, {{"effect_type", 2}, {"effect_speed", 4}});
		tick(source, 0.5F);
		// Half a second at speed 4 moves the clock by 2. The next half second runs at speed 0 and
		// adds nothing, and the changed colour must not reset it.
		EXPECT_EQ(clock, 2);

		updateNow(source, {{"effect_color1", 1}, {"effect_speed", 0}});
		tick(source, 0.5F);
		EXPECT_EQ(clock, 2);

		updateNow(source, {{"effect_type", 3}, {"effect_speed", 4}});
		EXPECT_EQ(clock, 0);

		// A week on air.
		tick(source, 604800);
		tick(source, 1.0F / 64);
		// 604800 × 4 + 4 / 64. A float near 2.4 million moves in steps of 0.25 and would lose the
		// last 0.0625, so the clock has to be a double.
		EXPECT_EQ(clock, 2419200.0625);
	});
}

TEST_F(TextSource, SurvivesAbsurdSizes)
{
	// Covers the largest int, a negative number and a number beyond 32 bits whose low 32 bits are
	// all zero.
	for (const qint64 absurd : {qint64{INT_MAX}, qint64{-5}, qint64{1} << 52}) {
		const OBSSourceAutoRelease source = makeText({{"text", "i"},
							      {"font", fontOfSize(8)},
							      {"opacity", absurd},
							      {"outline", true},
							      {"outline_size", absurd},
							      {"glow", true},
							      {"glow_size", absurd},
							      {"depth_3d_enabled", true},
							      {"depth_3d", absurd},
							      {"tilt_angle", absurd < 0 ? 90 : 0},
							      {"gradient_dir", 1e300}});
		EXPECT_FALSE(frameAt(source, 0).isNull());
	}
	const OBSSourceAutoRelease source = makeText({{"text", "."}, {"font", fontOfSize(INT_MAX)}});
	EXPECT_EQ(sizeOf(source).width(), 4096);
}

TEST_F(TextSource, ShowsTheLargestValuesThatItReads)
{
	const OBSSourceAutoRelease source = obs_source_create_private(streamingTextSourceId, "文本",
								      toData({{"text", QString("流").repeated(400)},
									      {"font", fontOfSize(4096)},
									      {"outline", true},
									      {"outline_size", 256},
									      {"glow", true},
									      {"glow_size", 256},
									      {"depth_3d_enabled", true},
									      {"depth_3d", 256},
									      {"tilt_angle", 80}}));
	EXPECT_TRUE(pollUntil([&] { return sizeOf(source).width() > 0; }, 120s));
	// 400 characters at size 4096 would need about 1.6 million pixels, so the width is the limit
	// and not the length of the text.
	EXPECT_EQ(sizeOf(source).width(), 16384);
}

TEST_F(TextSource, DrawsNothingWithoutMemoryAndRecovers)
{
	const OBSSourceAutoRelease source = makeText({{"text", "流"}});
	// Refuses first the memory for the picture, then the texture, and expects the same outcome
	// from both.
	for (std::atomic<bool> *refusal : {&spy.refuseLargeBlocks, &spy.refuseTextures}) {
		log.clear();
		onGraphicsThread([&] {
			*refusal = true;
			updateNow(source, {{"font", fontOfSize(1000)}});
			tick(source, 1);
			finishPictures(source);
			*refusal = false;
			// The old picture must not linger when the new one cannot be made: the source has no
			// size until a later update succeeds.
			EXPECT_EQ(sizeOf(source), QSize(0, 0));

			updateNow(source, {{"font", fontOfSize(50)}});
			finishPictures(source);
			EXPECT_EQ(sizeOf(source).width(), 50);
		});
		// The log was cleared at the start of the round, so this line belongs to the present kind
		// of refusal.
		EXPECT_TRUE(log.contains("error: [流光字] 无法分配 1000x"));
	}
}

TEST_F(TextSource, GivesUpAPictureWithinMilliseconds)
{
	const PictureOrder order{QString("流").repeated(40).toStdString(),
				 {"Noto Sans CJK SC", 48, true},
				 {.font_size = 48, .outline_size = 20, .glow_size = 40, .depth_3d = 20}};
	for (const int after : {0, 5, 20, 60}) {
		std::atomic<bool> cancelled = false;
		std::chrono::steady_clock::time_point told;
		// The time is written before the atomic flag and read only after join, so it needs no lock
		// of its own.
		std::thread teller([&] {
			std::this_thread::sleep_for(std::chrono::milliseconds(after));
			told = std::chrono::steady_clock::now();
			cancelled = true;
		});
		makePicture(order, [&] { return cancelled.load(); });
		const auto finished = std::chrono::steady_clock::now();
		teller.join(); // A picture that ends before it is told has nothing to be late for.
		const auto late = finished - told;
		// A few milliseconds on a quiet machine.
		EXPECT_LT(late, 100ms) << after << " ms in";
	}
}

// Each gives up slowly once it is told to.
TEST_F(TextSource, HasAtMostOnePictureUnderWayAndOneGivingUp)
{
	std::atomic<int> running = 0;
	std::atomic<int> most = 0;
	Errand<int> errand;
	// A job counts itself in, records the peak, waits to be cancelled, lingers for 50 ms and
	// counts itself out. Number 9 does not wait for cancellation, so the last job ends by itself
	// with a result.
	const auto work = [&](int number) {
		return [&, number](const Errand<int>::Cancelled &cancelled) {
			most = std::max(most.load(), ++running);
			while (!cancelled() && number < 9)
				std::this_thread::sleep_for(1ms);
			std::this_thread::sleep_for(50ms);
			--running;
			return number;
		};
	};
	std::optional<int> result;
	// A new job comes every 10 ms while giving up takes 50 ms, so about five would overlap if each
	// one started at once.
	for (int number = 0; number < 10; ++number) {
		errand.start(work(number));
		std::this_thread::sleep_for(10ms);
		result = errand.collect();
	}
	EXPECT_TRUE(pollUntil([&] {
		result = errand.collect();
		return result.has_value();
	}));
	EXPECT_EQ(result, 9);
	EXPECT_LE(most, 2);
	// The jobs use these local counters, so none may still be running when the test returns.
	EXPECT_TRUE(pollUntil([&] { return running == 0; }));
}

} // namespace
} // namespace quelvar::test
