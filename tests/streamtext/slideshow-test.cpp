/*
 * Runs a text source as a slideshow inside OBS and looks at it from outside: through the
 * transition that is its child, the slide active in that, and the rendered frame. Most tests feed
 * in time by hand with tick on the graphics thread, while a stay of a minute keeps the show from
 * stepping by itself. Weak references and counts of textures and uploads show what is kept,
 * released or painted again.
 */
#include "streamtext/fixture.hpp"

#include <QTransform>

namespace quelvar::test {
namespace {

struct Slideshow : TextSourceTest {
	OBSSourceAutoRelease show;

	void start(const QJsonObject &settings)
	{
		show = makeText(
			merged({{"slideshow", true}, {"text", "一\n二二\n三"}, {"slide_time", 60000}}, settings));
	}

	void TearDown() override
	{
		show = nullptr;
		TextSourceTest::TearDown();
	}

	// As OBS finds it.
	OBSSource transition() const
	{
		// Stays null without a child, as for a text of one slide. It holds a reference, so it must
		// not outlive the check that its source expires.
		OBSSource found;
		obs_source_enum_active_sources(
			show,
			[](obs_source_t *, obs_source_t *child, void *out) { *static_cast<OBSSource *>(out) = child; },
			&found);
		return found;
	}

	// The slide that is shown, or being changed to.
	OBSSourceAutoRelease slide() const { return obs_transition_get_active_source(transition()); }

	static QString setting(obs_source_t *source, const char *key)
	{
		const OBSDataAutoRelease settings = obs_source_get_settings(source);
		return obs_data_get_string(settings, key);
	}

	// The text after each of these lengths of time, from the change on, once the slides have their pictures.
	QString textsAfter(const QJsonObject &changes, std::initializer_list<float> steps)
	{
		change(changes);
		awaitPictures(show);
		QStringList texts;
		onGraphicsThread([&] {
			// Time spent waiting for pictures must not count, and the steps run in one task, so
			// that no frame's own tick falls between them.
			recordOf(show).slide_timer = 0;
			for (const float seconds : steps) {
				tick(show, seconds);
				texts.append(setting(slide(), "text"));
			}
		});
		return texts.join(' ');
	}

	void change(const QJsonObject &changes)
	{
		onGraphicsThread([&] { updateNow(show, changes); });
	}

	bool hasInkAt(int x) const
	{
		const QImage frame = frameAt(show, 0);
		return qAlpha(frame.pixel(x, frame.height() / 2)) == 255;
	}

	// In a part of the frame, given as shares of its sides.
	static int inkIn(const QImage &frame, QRectF part)
	{
		const QRect pixels = QTransform::fromScale(frame.width(), frame.height()).mapRect(part).toRect();
		int ink = 0;
		for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
			for (int x = pixels.left(); x <= pixels.right(); ++x)
				ink += qAlpha(frame.pixel(x, y)) == 255;
		}
		return ink;
	}

	static bool expires(obs_weak_source_t *source)
	{
		return pollUntil([source] { return obs_weak_source_expired(source); });
	}
};

TEST_F(Slideshow, StepsAfterTheStayAndTheTransition)
{
	// A step takes 50 s of stay plus 5 s of transition: 54.5 is too early, 55.5 is past it. With
	// trans_type 1 the stay alone counts, and without the loop the last slide stays.
	start({{"slide_time", 50000}, {"trans_speed", 5000}});
	EXPECT_EQ(textsAfter({{"trans_type", 2}}, {54.5, 1, 54, 1, 55}), "一 二二 二二 三 一");
	EXPECT_EQ(textsAfter({{"trans_type", 1}}, {49.5, 1, 49, 1, 50}), "一 二二 二二 三 一");
	EXPECT_EQ(textsAfter({{"loop", false}}, {50, 50, 50, 50}), "二二 三 三 三");
}

TEST_F(Slideshow, PicksTheTransitionAndItsDirection)
{
	// A swipe or a slide moves away from the side in trans_dir, so 0, the left, gives "right".
	const struct {
		int kind;
		int from;
		const char *id;
		const char *direction;
	} cases[] = {
		{0, 0, "cut_transition", "left"},    {2, 1, "fade_transition", "right"},
		{3, 0, "swipe_transition", "right"}, {3, 2, "swipe_transition", "down"},
		{4, 0, "slide_transition", "right"}, {4, 3, "slide_transition", "up"},
	};
	start({});
	for (const auto &[kind, from, id, direction] : cases) {
		change({{"trans_type", kind}, {"trans_dir", from}});
		EXPECT_STREQ(obs_source_get_id(transition()), id);
		EXPECT_EQ(setting(transition(), "direction"), direction);
		EXPECT_EQ(obs_data_get_bool(OBSDataAutoRelease(obs_source_get_settings(transition())), "swipe_in"),
			  kind == 3);
	}
}

TEST_F(Slideshow, MovesTheNextSlideInFromTheSideItNames)
{
	// Half-way, the next slide covers the half of the frame on that side, and nothing else. By trans_dir.
	const QRectF halves[] = {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}, {0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}};
	for (const int kind : {3, 4}) {
		for (int from = 0; from < 4; ++from) {
			// The first slide is as wide as the second but blank, so all ink found is the incoming
			// slide's.
			start({{"text", "\u3000\u3000\n■■"},
			       {"trans_type", kind},
			       {"trans_dir", from},
			       {"trans_speed", 100000}});
			onGraphicsThread([this] {
				// Holds the change half-way.
				tick(show, 160);
				// The 160 s, 60 of stay and 100 of transition, have begun the change; started
				// again in manual mode, it no longer follows the clock.
				obs_transition_start(transition(), OBS_TRANSITION_MODE_MANUAL, 0, slide());
				obs_transition_set_manual_time(transition(), 0.5F);
			});
			waitForFrames(2);
			const QImage frame = frameAt(show, 0);
			EXPECT_GT(inkIn(frame, halves[from]), 500) << kind << " from " << from;
			// Flipping the lowest bit gives the opposite side: 0 and 1 are a pair, 2 and 3
			// another.
			EXPECT_EQ(inkIn(frame, halves[from ^ 1]), 0) << kind << " from " << from;
		}
	}
}

TEST_F(Slideshow, RunsOnAirByItself)
{
	start({{"text", "■\n■■"}, {"align", "right"}, {"slide_time", 100}, {"trans_speed", 100}, {"loop", false}});
	obs_scene_add(scene, show);
	// Column 25 has ink only on the second slide; the first, aligned right, fills the right half.
	EXPECT_TRUE(pollUntil([this] { return hasInkAt(25); }));

	// The change of settings goes back to the first slide, and the long stay holds it there.
	change({{"slide_time", 60000}, {"trans_type", 1}});
	waitForFrames(2);
	EXPECT_FALSE(hasInkAt(25));
	EXPECT_TRUE(hasInkAt(75));
	EXPECT_TRUE(obs_source_active(slide()));
}

TEST_F(Slideshow, KeepsWhatStillFitsAndReleasesTheRest)
{
	start({});
	const OBSWeakSource firstSlide = OBSGetWeakRef(slide());
	const OBSWeakSource fade = OBSGetWeakRef(transition());

	EXPECT_EQ(textsAfter({}, {61}), "二二");
	EXPECT_EQ(textsAfter({{"text", "甲\n乙\n丙"}}, {0}), "甲");
	EXPECT_TRUE(obs_weak_source_references_source(firstSlide, slide()));
	EXPECT_TRUE(obs_weak_source_references_source(fade, transition()));

	change({{"trans_type", 3}});
	EXPECT_TRUE(expires(fade));
	EXPECT_TRUE(obs_weak_source_references_source(firstSlide, slide()));

	// With one line fewer, even the slide on show is given up.
	change({{"text", "甲\n乙"}});
	EXPECT_TRUE(expires(firstSlide));

	const OBSWeakSource lastSlide = OBSGetWeakRef(slide());
	onGraphicsThread([&] {
		// A single line needs no transition; its width of 150 is three glyphs of 50, without the
		// spaces.
		updateNow(show, {{"text", "  甲乙丙\n\n"}});
		finishPictures(show);
		EXPECT_EQ(sizeOf(show).width(), 150);
	});
	EXPECT_FALSE(transition());
	EXPECT_TRUE(expires(lastSlide));
}

TEST_F(Slideshow, FollowsTheNewSizeOfReusedSlides)
{
	start({{"glow", true}});
	EXPECT_EQ(sizeOf(show).width(), 162);

	// Without the glow, as after the button that restores the defaults.
	obs_source_reset_settings(
		show, toData({{"slideshow", true}, {"text", "一\n二\n三三三三"}, {"font", fontOfSize(50)}}));
	EXPECT_TRUE(pollUntil([this] { return sizeOf(show).width() == 200; }));
	uint32_t width = 0;
	uint32_t height = 0;
	obs_transition_get_size(transition(), &width, &height);
	EXPECT_EQ(width, 200U);
}

TEST_F(Slideshow, HoldsThePicturesOfAFewSlidesOnly)
{
	QStringList lines;
	for (int number = 1; number < 40; ++number)
		lines.append(QString::number(number));
	lines.append("一二三四五六");
	const int made = spy.texturesMade;
	start({{"text", lines.join('\n')}, {"trans_type", 1}});
	EXPECT_LE(spy.texturesMade - made, 3);
	// As large as the largest slide, which no child holds yet.
	EXPECT_EQ(sizeOf(show).width(), 300);

	QStringList shown = {setting(slide(), "text")};
	for (int step = 0; step < 6; ++step) {
		// The stay is over, but the next slide may still lack its picture; ticks of 0 let it
		// arrive without moving the clock.
		onGraphicsThread([this] { tick(show, 60); });
		EXPECT_TRUE(pollUntil([&] {
			onGraphicsThread([this] { tick(show, 0); });
			return setting(slide(), "text") != shown.last();
		}));
		shown.append(setting(slide(), "text"));
	}
	EXPECT_EQ(shown.join(' '), "1 2 3 4 5 6 7");

	// The colour changes all 40 slides, but only the few that are held may be painted again.
	const int uploads = spy.uploads();
	change({{"color", 0xFF}});
	awaitPictures(show);
	EXPECT_LE(spy.uploads() - uploads, 3);
	EXPECT_EQ(setting(slide(), "text"), "1");
}

TEST_F(Slideshow, DropsARasterThatWasPending)
{
	start({{"slideshow", false}});
	onGraphicsThread([&] {
		// Both updates fall between two ticks, so the first one's raster is still pending when the
		// slides take over.
		updateNow(show, {{"color", 0}});
		updateNow(show, {{"slideshow", true}});
		const int uploads = spy.uploads();
		tick(show, 1);
		EXPECT_EQ(spy.uploads(), uploads);
		finishPictures(show);
		EXPECT_EQ(sizeOf(show).width(), 100);
	});
}

} // namespace
} // namespace quelvar::test
