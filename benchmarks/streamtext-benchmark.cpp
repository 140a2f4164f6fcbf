/*
 * Measures the streaming text source inside a running OBS: the cost of drawing a frame, how often
 * the text is drawn and uploaded anew, how long a change holds up the graphics thread, and what
 * typing and long slideshows cost in time, threads and memory. Drawing is timed on the graphics
 * thread itself. The effect of an update is awaited by polling the source's width, because the new
 * picture can arrive some time after obs_source_update has returned.
 */
#include "measure.hpp"

#include "streamtext/fixture.hpp"

#include <QDir>

#include <thread>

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
		// The result is written through a reference to a local variable, so this relies on
		// onGraphicsThread returning only after the work is done.
		onGraphicsThread([&] { seconds = secondsFor([source] { renderSource(source, frames); }); });
		return seconds / frames;
	}
};

TEST_F(StreamingText, FrameAgainstAnImage)
{
	const OBSSourceAutoRelease plain = makeTitle(0);
	// The image source gets the text's own frame as its file, so both sides draw a picture of the
	// same size.
	ASSERT_TRUE(frameAt(plain, 0).save(folder / "text.png"));
	const OBSSourceAutoRelease image =
		obs_source_create_private("image_source", "图像", toData({{"file", folder / "text.png"}}));
	// Until the file is loaded the sizes differ, and there would be no full picture to compare
	// with.
	ASSERT_TRUE(pollUntil([&] { return sizeOf(image) == sizeOf(plain); }));

	const auto againstImage = [&image](obs_source_t *text, int rounds) {
		return compare(
			rounds, [text] { return secondsPerFrame(text); }, [&image] { return secondsPerFrame(image); });
	};
	const Comparison time = againstImage(plain, 9);
	report({"Frame of plain text against the image source", time.ratio(), "x", Figure::AtMost, 2,
		time.inMilliseconds()});

	// Starts at a ratio of 0, so the first effect measured takes its place.
	Comparison costliest{0, 1};
	QString name;
	for (int effect = 1; effect < 16; ++effect) {
		// Each title lives only for its own measurement and is released before the next is made.
		// Effect 0 is the plain text measured above.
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
	// Counts the uploads during the work and the two seconds after it, so that a picture finished
	// late is still included.
	const auto rastersFor = [](auto work) {
		const int before = spy.uploads();
		work();
		waitForFrames(framesPerSecond * 2);
		return static_cast<double>(spy.uploads() - before);
	};
	report({"Rasters and uploads in 60 frames of animated text", rastersFor([] {}), "", Figure::AtMost, 0});

	const auto burst = [&text] {
		// A frame passes after each tenth update, so the burst spreads over about ten frames
		// instead of falling between two.
		for (int count = 1; count <= 100; ++count) {
			obs_source_update(text, toData({{"text", QString("倒计时 %1").arg(count)}}));
			if (count % 10 == 0)
				waitForFrames(1);
		}
	};
	report({"Rasters and uploads for a burst of 100 updates", rastersFor(burst), "", Figure::AtMost, 1});
}

// The longest time between two of OBS's frames beyond the frame's own time, while it lives.
class FrameGaps {
public:
	explicit FrameGaps(int framesPerSecond) : frameSeconds(1.0 / framesPerSecond)
	{
		// Ticks can arrive on the graphics thread from here on. All members are initialised by the
		// time the constructor's body runs.
		obs_add_tick_callback(onTick, this);
	}
	// OBS holds the address of this object, so a copy would not be registered, and its destructor
	// would remove a callback that was never added.
	FrameGaps(const FrameGaps &) = delete;
	FrameGaps &operator=(const FrameGaps &) = delete;
	~FrameGaps() { obs_remove_tick_callback(onTick, this); }

	// At 30 frames a second, a longest gap of 50 ms is a pause of 16.7 ms. Before two ticks have
	// come the longest gap is 0, and the limit keeps the result from going below zero.
	double longestPauseSeconds() const { return std::max(0.0, longest.load() - frameSeconds); }

private:
	static void onTick(void *data, float)
	{
		auto &self = *static_cast<FrameGaps *>(data);
		const auto now = std::chrono::steady_clock::now();
		// The first tick has nothing before it to measure from and only sets the starting point.
		if (self.last)
			self.longest =
				std::max(self.longest.load(), std::chrono::duration<double>(now - *self.last).count());
		self.last = now;
	}

	double frameSeconds;
	std::optional<std::chrono::steady_clock::time_point> last; // Graphics thread only.
	// Written by the graphics thread and read by the test. With a single writer, loading and
	// storing in two steps loses no value.
	std::atomic<double> longest = 0;
};

TEST_F(StreamingText, ChangeOfAGlowingText)
{
	const auto withGlow = [](int count) {
		return QJsonObject{{"text", QString("流").repeated(count)},
				   {"font", fontOfSize(72)},
				   {"glow", true},
				   {"glow_size", 40},
				   {"outline", true},
				   {"outline_size", 20}};
	};
	const OBSSourceAutoRelease text = makeText(withGlow(20));
	obs_scene_add(scene, text);
	const uint32_t width = obs_source_get_width(text);
	waitForFrames(2);

	// The counter runs for as long as OBS does, so only the difference at the end belongs to this
	// change.
	const uint32_t lagged = obs_get_lagged_frames();
	const FrameGaps gaps(framesPerSecond);
	// Nineteen characters are narrower than twenty, so a smaller width shows that the new picture
	// has taken the old one's place.
	const double making = secondsFor([&] {
		obs_source_update(text, toData(withGlow(19)));
		EXPECT_TRUE(pollUntil([&] { return obs_source_get_width(text) < width; }, 120s));
	});
	// Lets the ticks after the change arrive, so that a pause at the very end is measured too.
	waitForFrames(2);
	report({"Change of a text with glow 40 and outline 20: longest pause of the graphics thread",
		gaps.longestPauseSeconds() * 1e3, "ms", Figure::AtMost, 16.7,
		QString::asprintf("picture of 19 x 流 at 72 px made in %.0f ms; %u frames lagged", making * 1e3,
				  obs_get_lagged_frames() - lagged)});
}

QJsonObject decoratedText(int count)
{
	return {{"text", QString("流").repeated(count)},
		{"font", fontOfSize(72)},
		{"glow", true},
		{"glow_size", 40},
		{"outline", true},
		{"outline_size", 20},
		{"depth_3d_enabled", true},
		{"depth_3d", 20}};
}

TEST_F(StreamingText, PictureOfADecoratedText)
{
	const OBSSourceAutoRelease text = makeText(decoratedText(20));
	const StreamingTextSource &record = recordOf(text);
	// Takes text, font and style from a source that is already made, so the font must be set by
	// now.
	const PictureOrder decorated{record.settings.text, *record.font, record.settings.style};
	PictureOrder plain = decorated;
	// Keeps only the font size and puts every other part of the style back to its default. Text
	// and font stay the same, so the ratio shows the cost of the decoration alone.
	plain.style = {.font_size = plain.style.font_size};
	const auto makingOf = [](const PictureOrder &order) {
		// Holds the order by reference. Both orders are local variables that outlive the
		// comparison.
		return [&order] { return secondsFor([&order] { makePicture(order, [] { return false; }); }); };
	};
	const Comparison time = compare(7, makingOf(decorated), makingOf(plain));
	report({"Picture of 20 x 流 at 72 px with glow 40, outline 20 and depth 20 against the same text plain",
		time.ratio(), "x", Figure::AtMost, 5, time.inMilliseconds()});
}

int threadsOfThisProcess()
{
	return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

TEST_F(StreamingText, TypingIntoADecoratedText)
{
	// The text grows from 20 to 60 characters, one for each key.
	constexpr int keys = 40;
	uint32_t typedWidth = 0;
	{
		// Makes the final text once to learn the width that typing must end at. The block releases
		// this source before the idle threads are counted.
		const OBSSourceAutoRelease typed = makeText(decoratedText(20 + keys));
		typedWidth = obs_source_get_width(typed);
	}
	const OBSSourceAutoRelease text = makeText(decoratedText(20));
	obs_scene_add(scene, text);
	// Gives threads that made the first picture a second to end, so that they do not raise the
	// idle count.
	waitForFrames(framesPerSecond);

	const int idle = threadsOfThisProcess();
	int most = idle;
	for (int key = 1; key <= keys; ++key) {
		obs_source_update(text, toData(decoratedText(20 + key)));
		// Four keys a second.
		const auto next = std::chrono::steady_clock::now() + 250ms;
		// Looks about every 5 ms, roughly 50 times for each key. A thread that lives for less than
		// that can be missed.
		while (std::chrono::steady_clock::now() < next) {
			most = std::max(most, threadsOfThisProcess());
			std::this_thread::sleep_for(5ms);
		}
	}
	// The last key has already had its 250 ms in the loop above, and they are added to the wait
	// measured here. A text that was ready by then is reported as 0.25 s, and one that needs
	// another 0.1 s as 0.35 s.
	const double onAir = secondsFor([&] {
				     EXPECT_TRUE(pollUntil(
					     [&] {
						     most = std::max(most, threadsOfThisProcess());
						     return obs_source_get_width(text) == typedWidth;
					     },
					     120s));
			     }) +
			     0.25;
	report({"Typing 40 keys at four a second into that text: the typed text on air after the last key", onAir, "s",
		Figure::AtMost, 0.5});
	report({"Typing 40 keys at four a second into that text: OBS's threads above idle",
		static_cast<double>(most - idle), "threads", Figure::AtMost, 4,
		QString::asprintf("%d threads when idle", idle)});
}

TEST_F(StreamingText, SlideshowOfManyLines)
{
	QStringList lines;
	for (int line = 1; line <= 5000; ++line)
		lines.append(QString("第%1句").arg(line));
	double firstSlide = 0;
	const double rise = peakMebibytesFor([&] {
		// Declared outside the timed part, so that the source lives on through the slides and lets
		// go of its reference within the measured work.
		OBSSourceAutoRelease show;
		firstSlide = secondsFor([&] {
			// Half a second of display and 0.1 s of transition make 0.6 s a slide, so the six
			// seconds below cover ten.
			show = makeText({{"text", lines.join('\n')},
					 {"slideshow", true},
					 {"slide_time", 500},
					 {"trans_speed", 100}});
		});
		obs_scene_add(scene, show);
		// Ten slides.
		waitForFrames(framesPerSecond * 6);
		// The scene holds a reference of its own, which would keep the source alive after this
		// work has ended.
		obs_sceneitem_remove(obs_scene_find_source(scene, "文本"));
	});
	report({"Slideshow of 5000 lines at 50 pt: rise of peak memory", rise, "MiB", Figure::AtMost, 256,
		QString::asprintf("first slide shown after %.0f ms", firstSlide * 1e3)});
}

} // namespace
} // namespace quelvar::test
