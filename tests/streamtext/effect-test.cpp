/*
 * Renders text sources in OBS under the sixteen effects and checks the frames read back. A test
 * makes a source with makeEffect, has frameAt or onAir set its clock and draw it, and compares the
 * frame with EffectFormulas, with the raster painted anew on the CPU, or with another frame.
 * formulaCases feeds the two tests that hold every pixel against the formulas. Others look at
 * where the ink lies, or at colours over a backdrop that lies beneath the source in the scene. Two
 * tests render nothing: one models the shake's jolts, the other compiles the effect file as HLSL.
 */
#include "streamtext/effect-formulas.hpp"
#include "streamtext/fixture.hpp"
#include "support/places.hpp"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <numbers>
#include <set>

namespace quelvar::test {
namespace {

// Colours as OBS stores them: orange and azure.
const QJsonObject colors = {{"effect_color1", 0x2080F0}, {"effect_color2", 0xE0A010}};
// The settings keep red in the lowest byte, so 0x2080F0 is 0xF0, 0x80, 0x20 here. formulasFor
// takes these constants and does not read the settings, so they must change together with colors.
const QVector3D orange = QVector3D(0xF0, 0x80, 0x20) / 255;
const QVector3D azure = QVector3D(0x10, 0xA0, 0xE0) / 255;

// One decoration of each kind that the shader must recognise: coloured, black, and grey but translucent.
const QJsonObject decorations = {{"glow", true},
				 {"glow_color", 0x00FF00},
				 {"glow_size", 16},
				 {"outline", true},
				 {"outline_color", 0},
				 {"depth_3d_enabled", true},
				 {"depth_3d_color", 0x808080},
				 {"depth_3d", 8}};

struct Case {
	int effect;
	std::vector<float> clocks;
	QJsonObject settings = {};
};

struct Effects : TextSourceTest {
	static OBSSourceAutoRelease makeEffect(int effect, const QJsonObject &settings)
	{
		const QJsonObject base = {{"text", "流光■字"}, {"font", fontOfSize(64)}, {"effect_type", effect}};
		// Later objects win: a case's settings override the two colours, and both override the
		// base.
		return makeText(merged(merged(base, colors), settings));
	}

	static QImage rasterOf(obs_source_t *source)
	{
		const StreamingTextSource &record = recordOf(source);
		const auto font = platform::makeTextFont(*record.font);
		const auto layout = layOutText(*font, record.slides.front(), record.settings.style).value();
		const auto pixels = paintText(*font, layout, record.settings.style);
		// The QImage merely borrows the pixels, which die on return, so the copy is what makes the
		// result outlive them.
		return QImage(reinterpret_cast<const uchar *>(pixels.data()), layout.width, layout.height,
			      QImage::Format_ARGB32)
			.copy();
	}

	static EffectFormulas formulasFor(obs_source_t *source, const QJsonObject &settings, float clock)
	{
		const auto number = [&](const char *key, double otherwise) {
			return static_cast<float>(settings[key].toDouble(otherwise));
		};
		// Filled by position, in the order of EffectFormulas's fields. The stay is tripled to
		// match the effect's clock, so a stay_time of 2 becomes 6. The empty jolt is set later by
		// wrongPixels, and opaqueFrom keeps its default.
		return {rasterOf(source),
			orange,
			azure,
			clock,
			settings["flow_dir"].toInt(),
			number("flow_angle", 0),
			number("sweep_width", 25),
			number("rainbow_glow_opacity", 100),
			number("stay_time", 0) * 3,
			{}};
	}

	// Where the alpha lies. The bilinear sampler moves it by just as much as it moves the texture.
	static QVector2D middleOf(const QImage &image)
	{
		// The mean position of the pixels, weighted by alpha. The image needs some ink, or the
		// total weight to divide by is zero.
		double weight = 0;
		QVector2D sum;
		for (int y = 0; y < image.height(); ++y) {
			for (int x = 0; x < image.width(); ++x) {
				const auto alpha = static_cast<float>(qAlpha(image.pixel(x, y)));
				weight += alpha;
				sum += alpha * QVector2D(static_cast<float>(x), static_cast<float>(y));
			}
		}
		return sum / static_cast<float>(weight);
	}

	// Counts the pixels that lie more than 0.03 from the formulas, as a distance over all four
	// channels. The shake's lookup adds the jolt, which moves the picture the opposite way, so the
	// jolt is the raster's middle less the frame's.
	static int wrongPixels(const QImage &frame, int effect, EffectFormulas formulas)
	{
		// The shake's jolts are random: the formulas take the one that the frame shows.
		if (effect == 6)
			formulas.jolt = (middleOf(formulas.raster) - middleOf(frame)) /
					QVector2D(frame.size().width(), frame.size().height());
		int wrong = 0;
		for (int y = 0; y < frame.height(); ++y) {
			for (int x = 0; x < frame.width(); ++x) {
				const QColor c = frame.pixelColor(x, y);
				const QVector4D shown(c.redF(), c.greenF(), c.blueF(), c.alphaF());
				// Pixels are judged at their centres: in a frame 100 wide, the first lies at u =
				// 0.005.
				const float u = (x + 0.5F) / frame.width();
				const float v = (y + 0.5F) / frame.height();
				const auto isOff = [&](float opaqueFrom) {
					EffectFormulas each = formulas;
					each.opaqueFrom = opaqueFrom;
					return (shown - each.at(effect, u, v)).length() > 0.03F;
				};
				// A pixel is wrong when none of the three thresholds explains it. A texel of alpha
				// 0.95 may pass for opaque on the GPU or not, and either outcome is accepted.
				const bool bad = isOff(0.95F) && isOff(0.94F) && isOff(0.96F);
				wrong += bad;
			}
		}
		return wrong;
	}

	// The frame of the whole scene, with the source at the top.
	QImage onAir(obs_source_t *source, double clock)
	{
		// The item goes on top of what the scene already holds and comes out again after one
		// frame, so the next source is drawn over the same backdrop.
		obs_sceneitem_t *item = obs_scene_add(scene, source);
		QImage frame;
		onGraphicsThread([&] {
			recordOf(source).anim_time = clock;
			frame = renderSource(obs_scene_get_source(scene));
		});
		obs_sceneitem_remove(item);
		return frame;
	}

	static int pixelsOf(const QImage &frame, QRgb color)
	{
		const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
		const auto *pixels = reinterpret_cast<const QRgb *>(argb.constBits());
		// Rows of 32-bit pixels have no padding, so the image can be read as one array. Alpha is
		// compared too: a colour made by qRgb matches opaque pixels alone.
		return static_cast<int>(std::count(pixels, pixels + argb.width() * argb.height(), color));
	}
};

std::vector<Case> formulaCases()
{
	// The clocks aim at different phases of an effect. Effect 9 with a stay_time of 2 has a cycle
	// of 4 + 6 = 10: at 0.7 the text slides in, at 5 it has left and the stay runs, and 10.7 is
	// 0.7 again.
	std::vector<Case> cases = {
		{0, {1}, {{"color", 0x2080F0}, {"gradient", true}, {"gradient_opacity", 40}}},
		{3, {0.05F, 1.1F}},
		{4, {0, 0.1F, 0.56F}},
		{5, {0, 0.1F, 0.23F, 0.7F}},
		{6, {0.5F, 1.44F, 1.8F}},
		{7, {1.41F, 2.55F}, {{"color", 0xFF0000}}},
		{8, {0.4F, 3}},
		{9, {0.6F, 2, 3.4F, 4.7F}},
		{9, {0.7F, 5, 10.7F}, {{"flow_dir", 2}, {"stay_time", 2}}},
		{10, {2, 7, 10}, {{"flow_dir", 1}, {"stay_time", 1}}},
		{11, {0.5F, 2.1F}},
		{12, {2, 8, 12}, {{"stay_time", 1}}},
		{13, {3, 8, 12}, {{"stay_time", 1}}},
		{14, {3, 9, 13}, {{"stay_time", 1}}},
		{15, {1, 3.5F}, {{"rainbow_glow_opacity", 50}}},
	};
	// Effects 1 and 2 have a formula of their own for each of the five directions. For effect 10
	// the direction sets the axis and whether the edge runs round or swings.
	for (int direction = 0; direction < 5; ++direction) {
		for (const int effect : {1, 2, 10})
			cases.push_back({effect,
					 {0.4F, 4},
					 {{"flow_dir", direction}, {"flow_angle", 30}, {"sweep_width", 40}}});
	}
	return cases;
}

TEST_F(Effects, AgreeWithTheirFormulasInEveryPixel)
{
	for (const auto &[effect, clocks, settings] : formulaCases()) {
		const OBSSourceAutoRelease source = makeEffect(effect, merged(decorations, settings));
		for (const float clock : clocks) {
			// A few pixels lie on a threshold, where the GPU's rounding decides.
			EXPECT_LE(wrongPixels(frameAt(source, clock), effect, formulasFor(source, settings, clock)), 60)
				<< "effect " << effect << " at " << clock << " with "
				<< QJsonDocument(settings).toJson().constData();
		}
	}
}

TEST_F(Effects, MoveAfterWeeksOnAirAsInTheirFirstCycle)
{
	const double fourWeeksAtTheDefaultSpeed = 4 * 7 * 86400.0 * 3;
	for (const auto &[effect, clocks, settings] : formulaCases()) {
		const OBSSourceAutoRelease source = makeEffect(effect, merged(decorations, settings));
		const double cycle = effectCycle(recordOf(source).settings.effect);
		// Both starts are whole cycles, so the picture must be the same as after the first one.
		// The second is the last cycle to begin within four weeks. A float near 7,257,600 moves in
		// steps of 0.5, so a clock handed on in single precision without being wrapped would
		// stutter here.
		for (const double start : {cycle, std::floor(fourWeeksAtTheDefaultSpeed / cycle) * cycle}) {
			for (const float clock : clocks) {
				// The formulas see the clock as it runs through the first cycle's end.
				const EffectFormulas formulas =
					formulasFor(source, settings, static_cast<float>(cycle) + clock);
				EXPECT_LE(wrongPixels(frameAt(source, start + clock), effect, formulas), 60)
					<< "effect " << effect << " at " << start << " + " << clock << " with "
					<< QJsonDocument(settings).toJson().constData();
			}
		}
	}
}

TEST_F(Effects, ShakeJoltsTheTextALittleInTheFirstColor)
{
	const OBSSourceAutoRelease source = makeEffect(6, {});
	// A clock of 0.5 is phase 0.25 of the shake, at rest in the second colour; 1.6 is phase 0.8,
	// in the first colour at full strength.
	const int atRest = pixelsOf(frameAt(source, 0.5), qRgb(0x10, 0xA0, 0xE0));
	const QImage jolted = frameAt(source, 1.6);
	EXPECT_GT(atRest, 4000);
	// A quarter may be lost, since a jolt by part of a pixel blends the edges and they no longer
	// match the colour exactly.
	EXPECT_GT(pixelsOf(jolted, qRgb(0xF0, 0x80, 0x20)), atRest * 3 / 4);
	// At 1.65 the phase is 0.825 and the colour is still the same, so a difference must come from
	// the jolt.
	EXPECT_NE(jolted, frameAt(source, 1.65));

	// The bursts that follow jolt it otherwise.
	for (int burst = 1; burst < 6; ++burst)
		EXPECT_NE(jolted, frameAt(source, 1.6 + 2 * burst)) << burst;
}

// The ink's columns and rows, as spans from the frame's middle.
QRectF inkAbout(const QImage &frame)
{
	// A null QRect leaves a union unchanged, so the first inked pixel sets the rectangle and the
	// others widen it. Spans from the middle can be compared between frames of different sizes.
	QRect ink;
	for (int y = 0; y < frame.height(); ++y) {
		for (int x = 0; x < frame.width(); ++x) {
			if (qAlpha(frame.pixel(x, y)) > 0)
				ink |= QRect(x, y, 1, 1);
		}
	}
	return QRectF(ink).translated(-frame.width() / 2.0, -frame.height() / 2.0);
}

int inkOnTheBorder(const QImage &frame)
{
	int ink = 0;
	for (int x = 0; x < frame.width(); ++x)
		ink += (qAlpha(frame.pixel(x, 0)) > 0) + (qAlpha(frame.pixel(x, frame.height() - 1)) > 0);
	// The top and bottom rows are left out here, so that the corners are not counted twice.
	for (int y = 1; y < frame.height() - 1; ++y)
		ink += (qAlpha(frame.pixel(0, y)) > 0) + (qAlpha(frame.pixel(frame.width() - 1, y)) > 0);
	return ink;
}

TEST_F(Effects, GrowStretchAndShakeTheTextWhole)
{
	const QJsonObject decorated = {
		{"font",
		 QJsonObject{{"face", "Noto Sans CJK SC"}, {"size", 64}, {"flags", OBS_FONT_BOLD | OBS_FONT_ITALIC}}},
		{"outline", true},
		{"outline_size", 12},
		{"depth_3d_enabled", true},
		{"depth_3d", 16}};
	// With the clock where each stands still.
	const std::pair<int, double> effects[] = {{5, 0.5}, {4, std::numbers::pi / 5.6}, {6, 1}};
	for (const QJsonObject &style : {QJsonObject{{"font", fontOfSize(64)}}, decorated}) {
		const QJsonObject settings = merged(style, {{"text", "田jW"}});
		const QRectF still = inkAbout(frameAt(makeEffect(0, settings), 0));
		for (const auto &[effect, atRest] : effects) {
			const OBSSourceAutoRelease source = makeEffect(effect, settings);
			// Through a heartbeat and a bounce, and through the jolts of a few bursts.
			for (int step = 0; step < 80; ++step) {
				// The shake gets five bursts of 16 steps, from 1.3 to about 1.97 in each cycle of
				// 2. The others run from 0 to about 1.1, nearly the whole of a heartbeat, 1 / 0.9,
				// and of a bounce, pi / 2.8.
				const double clock =
					effect == 6 ? 1.3 + 2 * (step / 16) + (step % 16) / 22.5 : step / 72.0;
				// Ink on the outermost pixels would mean that the frame may have cut the text off.
				EXPECT_EQ(inkOnTheBorder(frameAt(source, clock)), 0)
					<< "effect " << effect << " at " << clock;
			}
			// At these clocks each effect should leave the text at its own size and place. The
			// heartbeat has died away at phase 0.45, the bounce has a sine of 1 and so no stretch,
			// and the shake is at phase 0.5, before its jolts.
			const QRectF resting = inkAbout(frameAt(source, atRest));
			EXPECT_NEAR(resting.width(), still.width(), 1) << effect;
			EXPECT_NEAR(resting.height(), still.height(), 1) << effect;
			EXPECT_NEAR(resting.center().x(), still.center().x(), 1) << effect;
			EXPECT_NEAR(resting.center().y(), still.center().y(), 1) << effect;
		}
	}
}

// As a GPU may take a sine: the angle reduced to a turn in single precision.
float sineOfAReducedAngle(float angle)
{
	const float turns = angle * 0.15915494F;
	return std::sin((turns - std::floor(turns)) * 6.2831853F);
}

float frac(float x)
{
	return x - std::floor(x);
}

// The shake's jolt across, as the effect works it out from the jolt's number in the cycle.
float joltOf(float number)
{
	// Split at 256 so that both products stay small and a float keeps their fractions fine: 31000
	// becomes 121 and 24.
	const float high = std::floor(number / 256.0F);
	const float turn = frac(frac(high * 0.7548777F) + (number - high * 256.0F) * 0.5698403F);
	// The hash lies between 0 and 1, so a jolt is at most 0.009 of the texture either way.
	return (frac(sineOfAReducedAngle(turn * 6.2831853F - 3.14159265F) * 43758.5453F) - 0.5F) * 0.018F;
}

TEST(ShakeJolts, AreAsVariedAtTheEndOfTheCycleAsAtItsStart)
{
	const auto distinct = [](int from) {
		std::set<int> jolts;
		// Rounded to hundred-thousandths, a jolt takes one of some 1800 values, so a few of the
		// 1000 numbers meet by chance even when the hash is good.
		for (int number = from; number < from + 1000; ++number)
			jolts.insert(static_cast<int>(std::lround(joltOf(static_cast<float>(number)) * 1e5F)));
		return jolts.size();
	};
	// 710 s at 45 jolts a second.
	EXPECT_GT(distinct(0), 400U);
	// Were precision lost in large numbers, neighbouring jolts would fall together and this count
	// would drop.
	EXPECT_GT(distinct(31000), distinct(0) * 9 / 10);
}

TEST_F(Effects, LeaveNoWhiteFringeOnBareText)
{
	for (const int effect : {4, 8, 13}) {
		// Both effect colours are pure reds, so green in a pixel can come only from the text's own
		// colour showing through.
		const QImage frame = frameAt(makeEffect(effect, {{"effect_color1", 0xFF}, {"effect_color2", 0x80}}), 5);
		int softPixels = 0;
		for (int y = 0; y < frame.height(); ++y) {
			for (int x = 0; x < frame.width(); ++x) {
				ASSERT_EQ(qGreen(frame.pixel(x, y)), 0) << "effect " << effect;
				// Counts alphas that are neither 0 nor 255. Without such soft edges the check for
				// green would prove nothing.
				softPixels += qAlpha(frame.pixel(x, y)) % 255 != 0;
			}
		}
		EXPECT_GT(softPixels, 100);
	}
}

TEST_F(Effects, LeaveDecorationsTheirOwnColorsOnAir)
{
	const OBSSourceAutoRelease backdrop =
		obs_source_create_private("color_source_v3", "", toData({{"color", qint64{0xFFFFFFFF}}}));
	// The backdrop is added first and stays, so each source is drawn over white.
	obs_scene_add(scene, backdrop);

	// Each at a time when it shows the whole text in its place.
	const double clocks[] = {0, 0, 0, 0, 0.561, 0.9, 0, 3.5, 0, 2, 6, 0, 7, 7, 9, 0};
	for (int effect = 0; effect < 16; ++effect) {
		const OBSSourceAutoRelease source = makeEffect(effect, {{"text", "■"},
									{"glow", true},
									{"glow_color", 0x00FF00},
									{"glow_size", 20},
									{"outline", true},
									{"outline_size", 4},
									{"outline_color", 0x0000FF},
									{"stay_time", 1}});
		obs_sceneitem_t *item = obs_scene_add(scene, source);
		QImage frame;
		onGraphicsThread([&] {
			recordOf(source).anim_time = clocks[effect];
			frame = renderSource(obs_scene_get_source(scene));
		});
		obs_sceneitem_remove(item);

		// From the left up to the outline: green over white, never any darker.
		const QImage raster = rasterOf(source);
		// Frame and raster share their top left corner in the scene, so the same x and y mean the
		// same place in both. The walk along the middle row ends at the first opaque red pixel,
		// which the outline must supply.
		const int y = raster.height() / 2;
		int x = 0;
		for (; raster.pixel(x, y) != qRgb(255, 0, 0); ++x) {
			// Red in the raster marks pixels where the outline already mixes into the glow; their
			// colour is not the plain green expected below.
			if (qRed(raster.pixel(x, y)) > 0)
				continue;
			EXPECT_GE(qGreen(frame.pixel(x, y)), 252) << "effect " << effect << " at " << x;
			// Green of alpha 100 over white leaves 255 - 100 = 155 of blue, while green itself
			// stays at 255. A glow multiplied by its alpha twice would lose green.
			EXPECT_NEAR(qBlue(frame.pixel(x, y)), 255 - qAlpha(raster.pixel(x, y)), 3)
				<< "effect " << effect;
		}
		// One pixel further in, clear of the outline's outer edge.
		EXPECT_EQ(frame.pixel(x + 1, y), qRgb(255, 0, 0)) << "effect " << effect;
	}
}

// How many pixels of the columns to the left come out darker in any channel, and the darkest such channel.
std::pair<int, int> darkerPixels(const QImage &shown, const QImage &beneath, int columns)
{
	// The second number stays 255 when nothing is darker.
	std::pair<int, int> darker = {0, 255};
	for (int y = 0; y < shown.height(); ++y) {
		for (int x = 0; x < columns; ++x) {
			bool dimmed = false;
			// Red, green and blue in turn; alpha is not compared.
			for (const int shift : {16, 8, 0}) {
				const auto part = [&](const QImage &image) {
					return image.pixel(x, y) >> shift & 0xFF;
				};
				if (part(shown) < part(beneath)) {
					dimmed = true;
					darker.second = std::min(darker.second, static_cast<int>(part(shown)));
				}
			}
			darker.first += dimmed;
		}
	}
	return darker;
}

TEST_F(Effects, TypewriterShowsAWhiteCursorOnAirAndTheTextAsItIs)
{
	const QJsonObject decorated = {{"color", 0xFF8000},        {"glow", true},    {"glow_color", 0x00FF00},
				       {"glow_size", 8},           {"outline", true}, {"outline_size", 3},
				       {"outline_color", 0x4040FF}};
	const struct {
		qint64 backdrop;
		QJsonObject style;
	} cases[] = {
		{0xFF000000, decorated},
		{0xFFFFFFFF, decorated},
		{0xFF808080, {{"font", fontOfSize(96)}}},
	};
	for (const auto &[backdrop, style] : cases) {
		const OBSSourceAutoRelease under =
			obs_source_create_private("color_source_v3", "", toData({{"color", backdrop}}));
		obs_sceneitem_t *underItem = obs_scene_add(scene, under);
		// At 1.75 s the cursor is lit, and stands in the middle of the 13th of 26 columns.
		const OBSSourceAutoRelease typewriter = makeEffect(7, style);
		const QImage typed = onAir(typewriter, 1.75);
		const QImage plain = onAir(makeEffect(0, style), 0);
		obs_sceneitem_remove(underItem);

		const QImage raster = rasterOf(typewriter);
		const int width = raster.width();
		// The typewriter's bar on its own: 0.55 at the middle of the 13th column, falling off with
		// the distance counted in columns.
		const auto strength = [&](int x) {
			const double away = (x + 0.5) * 26 / width - 12.5;
			return 0.55 * std::exp(-3 * away * away);
		};
		// The backdrops are black, white and grey, so one channel stands for all three.
		const int level = qRed(static_cast<QRgb>(backdrop));

		// White at its own strength behind the text, which it lights up to white.
		const int cursor = 12 * width / 26 + width / 52;
		// Where there is no text over black, about 0.55 * 255 = 140 is expected in each channel.
		for (int y = 0; y < raster.height(); ++y) {
			const double alpha = qAlpha(raster.pixel(cursor, y)) / 255.0;
			const double white = alpha + strength(cursor) * (1 - alpha);
			const QRgb shown = typed.pixel(cursor, y);
			for (const int channel : {qRed(shown), qGreen(shown), qBlue(shown)})
				EXPECT_NEAR(channel, std::lround(255 * white + level * (1 - white)), 2)
					<< y << " over " << level;
		}

		// So at its edges too, where there is no text, out to where it ends.
		int greyEdges = 0;
		for (int x = 0; (x + 0.5) * 26 / width <= 13; ++x) {
			// The effect drops the bar where the glow is below 0.08, so the comparison stops at
			// 0.09, short of that step.
			for (int y = 0; y < raster.height() && strength(x) > 0.55 * 0.09; ++y) {
				const long wanted = std::lround(level + (255 - level) * strength(x));
				greyEdges += qAlpha(raster.pixel(x, y)) == 0 &&
					     std::abs(qRed(typed.pixel(x, y)) - wanted) > 2;
			}
		}
		EXPECT_EQ(greyEdges, 0) << "over " << level;

		// Nothing comes out darker than without the effect, and away from the cursor all is as it was.
		const auto [darker, darkest] = darkerPixels(typed, plain, width / 2);
		EXPECT_EQ(darker, 0) << "over " << level << ", the darkest at " << darkest;
		// Three columns from the cursor's middle its glow is exp(-27), far less than one step of a
		// channel, so the pictures must be identical.
		const int away = static_cast<int>(9.5 * width / 26);
		EXPECT_EQ(typed.copy(0, 0, away, typed.height()), plain.copy(0, 0, away, plain.height()))
			<< "over " << level;
	}
}

// Makes docs/images/effects.png, among the screenshots.
TEST_F(Effects, SitForTheirPortrait)
{
	const QJsonObject common = {{"text", "流光文字"},         {"font", fontOfSize(76)},
				    {"color", 0x40E0FF},          {"gradient", true},
				    {"gradient_color", 0x6040FF}, {"effect_color1", 0x9040FF},
				    {"effect_color2", 0xFFD040}};
	const QJsonObject glow = {{"glow", true}, {"glow_color", 0xFF4070}, {"glow_opacity", 45}};
	const QJsonObject solid = {{"depth_3d_enabled", true}, {"depth_3d", 4},     {"depth_3d_color", 0x802850},
				   {"outline", true},          {"outline_size", 1}, {"outline_color", 0x802850},
				   {"tilt_angle", 10}};
	// One clock and style for each effect, in the order of their numbers.
	const std::pair<double, QJsonObject> poses[] = {
		{0, solid}, {0, {}},   {2.8, {}}, {0.1, glow},   {0, solid}, {0.3, {}},   {1.6, glow}, {2.75, {}},
		{0.5, {}},  {0.7, {}}, {3.6, {}}, {1.25, solid}, {2.7, {}},  {3.6, glow}, {3.4, {}},   {1.5, glow},
	};

	const QSize cell(400, 170);
	QImage sheet(cell * 4, QImage::Format_RGB32);
	sheet.fill(QColor(0x16, 0x18, 0x20));
	QPainter painter(&sheet);
	painter.setFont(QFont("Noto Sans CJK SC", 14));
	painter.setPen(QColor(0xB0, 0xB6, 0xC4));
	for (int effect = 0; effect < 16; ++effect) {
		const auto &[clock, style] = poses[effect];
		QImage frame = frameAt(makeEffect(effect, merged(common, style)), clock);
		ASSERT_FALSE(frame.isNull());
		// These frames hold colours already multiplied by alpha. Changing the label, not the
		// pixels, keeps the painter from multiplying them again.
		if (colorsInShader(static_cast<TextEffect>(effect)))
			frame.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);

		// Four to a row: effect 6 stands in the third column of the second row.
		const QRect place(QPoint(effect % 4 * cell.width(), effect / 4 * cell.height()), cell);
		painter.drawImage(place.center() - frame.rect().center() - QPoint(0, 18), frame);
		painter.drawText(place.adjusted(0, 0, 0, -16), Qt::AlignHCenter | Qt::AlignBottom,
				 textEffectNames[effect]);
	}
	// Saving does not create the folder.
	QDir().mkpath(buildPath("screenshots"));
	EXPECT_TRUE(sheet.save(buildPath("screenshots/effects.png")));
}

// What libobs does to the text for Direct3D, which no test can run.
TEST(EffectFile, CompilesAsHlsl)
{
	QString text = contentsOf(sourcePath("src/streamtext/streaming-text.effect"));
	// The technique blocks are for libobs to read and no part of HLSL, so the text ends before
	// them. The replacements that follow turn libobs's own names for samplers, textures and
	// semantics into those of HLSL.
	text.truncate(text.indexOf("technique Draw"));
	text.replace(QRegularExpression(R"(sampler_state (\w+) \{[^}]*\})"), "SamplerState \\1");
	text.replace("texture2d", "Texture2D")
		.replace(": TARGET", ": SV_Target")
		.replace(": POSITION", ": SV_Position");
	const TestFolder folder;
	putFile(folder / "effect.hlsl", text.toUtf8());

	// Each entry point is compiled on its own, for its stage: one vertex shader and two pixel
	// shaders.
	for (const auto &[stage, entry] :
	     {std::pair{"vert", "VSDefault"}, {"frag", "PSStreamingText"}, {"frag", "PSPlain"}}) {
		QProcess compiler;
		compiler.start("glslangValidator", {"-D", "-V", "-S", stage, "-e", entry, "-o", folder / "out.spv",
						    folder / "effect.hlsl"});
		// Waits without a time limit, and fails if the compiler could not be started.
		ASSERT_TRUE(compiler.waitForFinished(-1));
		EXPECT_EQ(compiler.exitCode(), 0);
		// The compiler prints the file's name and then its messages, so output with nothing but
		// the name means that there was not even a warning.
		EXPECT_EQ(QString(compiler.readAllStandardOutput().trimmed()), folder / "effect.hlsl");
	}
}

} // namespace
} // namespace quelvar::test
