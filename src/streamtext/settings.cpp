/*
 * Supplies the defaults for a streaming-text source and turns an obs_data object into
 * StreamingTextSettings. Raw values pass through Reader, which clamps numbers, swaps colour
 * channels and replaces unusable values, so the structs hold plain numbers ready for use.
 * readStreamingTextSettings reads the font and the effect first, because the style takes its size
 * from one and its motion and shader colouring from the other. The previous settings matter only
 * for the transition and its direction.
 */
#include "streamtext/settings.hpp"

#include <obs.hpp>

#include <algorithm>
#include <climits>
#include <utility>

namespace quelvar {
namespace {

using namespace textkey;

// Serves twice: as the registered default, and in readFont for a stored size below 1.
constexpr int defaultFontSize = 256;

// Far beyond what the properties offer. They keep a hand-edited scene file from stalling the graphics thread.
constexpr int largestFontSize = 4096;
// Caps outline, glow and depth separately.
constexpr int largestDecoration = 256;
constexpr float steepestTilt = 80;
// Reader::real applies this in both directions unless the caller gives a tighter limit.
constexpr float largestNumber = 1e6F;

constexpr std::pair<const char *, bool> defaultSwitches[] = {
	{antialiasing, true},    {gradient, false},  {outline, false}, {glow, false},
	{depth3dEnabled, false}, {slideshow, false}, {loop, true},
};

// Colours are OBS's 0xAABBGGRR.
constexpr std::pair<const char *, int> defaultIntegers[] = {
	{color, 0xFFFFFF},        {opacity, 100},        {gradientColor, 0xFFFFFF},
	{gradientOpacity, 100},   {outlineSize, 2},      {outlineColor, 0xFFFFFF},
	{outlineOpacity, 100},    {glowColor, 0x00FF88}, {glowSize, 12},
	{glowOpacity, 80},        {depth3d, 6},          {depth3dColor, 0x333333},
	{slideTime, 5000},        {transType, 2},        {transDir, 0},
	{transSpeed, 500},        {effectType, 0},       {effectColor1, 0xFF4500},
	{effectColor2, 0x00BFFF}, {flowDir, 0},          {rainbowGlowOpacity, 100},
};

// effectSpeed 3 and sweepWidth 25 are repeated as fallbacks in readEffect, as slideTime and
// transSpeed are, in seconds, in readSlideshow. Change each pair together.
constexpr std::pair<const char *, double> defaultReals[] = {
	{gradientDir, 90}, {tiltAngle, 0}, {effectSpeed, 3}, {sweepWidth, 25}, {flowAngle, 0}, {stayTime, 0},
};

// Borrows the obs_data without taking a reference, so a Reader must not outlive the object it was
// given.
class Reader {
public:
	explicit Reader(obs_data_t *data) : data(data) {}

	bool isOn(const char *key) const { return obs_data_get_bool(data, key); }
	std::string string(const char *key) const { return obs_data_get_string(data, key); }

	// Clamps while the value is still 64 bits wide. A stored 5000000000 becomes INT_MAX; a plain
	// cast would wrap it to 705032704, which looks like a real value.
	int integer(const char *key, int least = INT_MIN, int most = INT_MAX) const
	{
		return static_cast<int>(std::clamp<long long>(obs_data_get_int(data, key), least, most));
	}

	int percent(const char *key) const { return integer(key, 0, 100); }

	// The limit must not be negative, as std::clamp needs its lower bound first. Clamping as a
	// double comes before the cast, so 1e300 becomes 1e6 and not a value that float cannot hold.
	float real(const char *key, float limit = largestNumber) const
	{
		return static_cast<float>(std::clamp<double>(obs_data_get_double(data, key), -limit, limit));
	}

	// Replaces a low value and does not raise it to the minimum: a sweep width of 3 with least 5
	// and otherwise 25 gives 25, while 5 stays 5.
	float realAtLeast(const char *key, float least, float otherwise) const
	{
		return real(key) < least ? otherwise : real(key);
	}

	// The stored value is in milliseconds: 1500 gives 1.5, while 0 or less gives the fallback.
	// With a positive fallback the result is above zero, which keeps the slideshow's period above
	// zero too.
	float seconds(const char *key, float otherwise) const
	{
		return integer(key) < 1 ? otherwise : static_cast<float>(integer(key)) / 1000;
	}

	// Turns a stored list index into an enum or a number. With five rows, 4 is accepted, and -1 or
	// 5 gives the fallback, which is not checked itself. As integer() saturates, a huge value
	// cannot wrap round to a valid row.
	template <typename Row>
	Row row(const char *key, size_t rows, Row otherwise) const
	{
		const int index = integer(key);
		return index >= 0 && index < static_cast<int>(rows) ? static_cast<Row>(index) : otherwise;
	}

	// Stored 0x00FF88 means blue 00, green FF, red 88, so its low 24 bits become 0x88FF00.
	Rgb rgb(const char *key) const { return swapRedAndBlue(static_cast<uint32_t>(obs_data_get_int(data, key))); }

private:
	obs_data_t *data;
};

// Tolerates a missing or partial font object: each field has a usable fallback.
platform::FontDescription readFont(obs_data_t *settings)
{
	// libobs reads a missing object as an empty one.
	const OBSDataAutoRelease object = obs_data_get_obj(settings, font);
	const Reader read(object);
	const std::string face = read.string(fontFace);
	// A negative size clamps to 0, which then counts as unset and gives 256; 9000 gives 4096.
	const int size = read.integer(fontSize, 0, largestFontSize);
	// One bit for each style, so 5 means bold and underline.
	const int flags = read.integer(fontFlags);
	return {
		.face = face.empty() ? defaultFontFace : face,
		.size = size < 1 ? defaultFontSize : size,
		.bold = (flags & OBS_FONT_BOLD) != 0,
		.italic = (flags & OBS_FONT_ITALIC) != 0,
		.underline = (flags & OBS_FONT_UNDERLINE) != 0,
		.strikeout = (flags & OBS_FONT_STRIKEOUT) != 0,
	};
}

// The match is exact and case-sensitive; an unknown or empty name gives Left.
platform::TextAlign alignmentNamed(const std::string &name)
{
	using platform::TextAlign;
	return name == "center" ? TextAlign::Center : name == "right" ? TextAlign::Right : TextAlign::Left;
}

// The default case takes in new effects silently, so one that needs its own motion must be added
// here.
TextMotion motionOf(TextEffect effect)
{
	switch (effect) {
	case TextEffect::JellyBounce:
		return TextMotion::Jelly;
	case TextEffect::Heartbeat:
		return TextMotion::Heartbeat;
	case TextEffect::Shake:
		return TextMotion::Shake;
	default:
		return TextMotion::None;
	}
}

// A decoration that is switched off is passed on as size 0, with no flag of its own. Glow and
// depth are at least 1 when on, so a stored 0 cannot turn them off; an outline of 0 can. The
// gradient keeps its flag, having no size.
TextStyle readStyle(const Reader &read, int emSize, TextEffect effect)
{
	return {
		.font_size = emSize,
		.antialias = read.isOn(antialiasing),
		.align = alignmentNamed(read.string(align)),
		.color = read.rgb(color),
		.opacity = read.percent(opacity),
		.gradient = read.isOn(gradient),
		.gradient_color = read.rgb(gradientColor),
		.gradient_opacity = read.percent(gradientOpacity),
		.gradient_dir = read.real(gradientDir),
		.outline_size = read.isOn(outline) ? read.integer(outlineSize, 0, largestDecoration) : 0,
		.outline_color = read.rgb(outlineColor),
		.outline_opacity = read.percent(outlineOpacity),
		.glow_size = read.isOn(glow) ? read.integer(glowSize, 1, largestDecoration) : 0,
		.glow_color = read.rgb(glowColor),
		.glow_opacity = read.percent(glowOpacity),
		.depth_3d = read.isOn(depth3dEnabled) ? read.integer(depth3d, 1, largestDecoration) : 0,
		.depth_3d_color = read.rgb(depth3dColor),
		.tilt_angle = read.real(tiltAngle, steepestTilt),
		.shader_coloring = colorsInShader(effect),
		.motion = motionOf(effect),
	};
}

// slideshow.cpp indexes its arrays with the transition and the direction, so the two name lists
// must not outgrow the five transitions and four directions there.
SlideshowSettings readSlideshow(const Reader &read, const SlideshowSettings &previous)
{
	return {
		.slideshow = read.isOn(slideshow),
		.slide_time = read.seconds(slideTime, 5),
		.trans_type = read.row(transType, transitionNames.size(), previous.trans_type),
		.trans_dir = read.row(transDir, transitionDirectionNames.size(), previous.trans_dir),
		.trans_speed = read.seconds(transSpeed, 0.5F),
		.loop = read.isOn(loop),
	};
}

// A speed of 0 is allowed and stops the animation clock; a negative one gives 3. flow_dir is
// limited only to the range of int, unlike the list choices that go through row().
EffectSettings readEffect(const Reader &read)
{
	return {
		.effect_type = read.row(effectType, textEffectNames.size(), TextEffect::None),
		.effect_color1 = read.rgb(effectColor1),
		.effect_color2 = read.rgb(effectColor2),
		.effect_speed = read.realAtLeast(effectSpeed, 0, 3),
		.sweep_width = read.realAtLeast(sweepWidth, 5, 25),
		.flow_dir = read.integer(flowDir),
		.flow_angle = read.real(flowAngle),
		.rainbow_glow_opacity = read.percent(rainbowGlowOpacity),
		.stay_time = read.realAtLeast(stayTime, 0, 0),
	};
}

} // namespace

void streaming_text_get_defaults(obs_data_t *settings)
{
	// libobs takes its own reference to the default object, so this one can be released on return.
	const OBSDataAutoRelease defaultFont = obs_data_create();
	// Plain values, because the whole object is the default. A stored font object takes its place
	// entirely, and readFont fills in what that one lacks.
	obs_data_set_string(defaultFont, fontFace, defaultFontFace);
	obs_data_set_int(defaultFont, fontSize, defaultFontSize);
	obs_data_set_default_obj(settings, font, defaultFont);

	obs_data_set_default_string(settings, text, "");
	obs_data_set_default_string(settings, align, "left");
	for (const auto &[key, value] : defaultSwitches)
		obs_data_set_default_bool(settings, key, value);
	for (const auto &[key, value] : defaultIntegers)
		obs_data_set_default_int(settings, key, value);
	for (const auto &[key, value] : defaultReals)
		obs_data_set_default_double(settings, key, value);
}

StreamingTextSettings readStreamingTextSettings(obs_data_t *settings, const StreamingTextSettings &previous)
{
	const Reader read(settings);
	const platform::FontDescription description = readFont(settings);
	const EffectSettings effect = readEffect(read);
	return {
		.text = read.string(text),
		.font = description,
		.style = readStyle(read, description.size, effect.effect_type),
		.show = readSlideshow(read, previous.show),
		.effect = effect,
	};
}

} // namespace quelvar
