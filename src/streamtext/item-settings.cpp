/*
 * Turns a StreamingTextConfig, which names its effect, transition and colours as text, into the
 * numbers and flags of an OBS settings object. makeStreamingTextSettings fills that object and
 * leans on small lookups: key tables for effect, transition and direction, hexToObsColor for
 * colours, makeFont for the nested font. Text that a lookup does not know falls back to a fixed
 * default and raises no error.
 */
#include "streamtext/item-settings.hpp"

#include "streamtext/keys.hpp"

#include <algorithm>
#include <span>

namespace quelvar {
namespace {

struct EffectKey {
	const char *key;
	TextEffect effect;
};

// Searched from the top. Several keys share an effect, so a stored number does not lead back to
// one key: "typewriter" and "printer" both give TextEffect::Typewriter.
constexpr EffectKey effectKeys[] = {
	{"none", TextEffect::None},
	{"rainbow", TextEffect::Rainbow},
	{"custom_sweep", TextEffect::CustomSweep},
	{"retro_tube", TextEffect::RetroTube},
	{"jelly_bounce", TextEffect::JellyBounce},
	{"heartbeat", TextEffect::Heartbeat},
	{"shake", TextEffect::Shake},
	{"typewriter", TextEffect::Typewriter},
	// These have no effect of their own, and get the nearest one.
	{"printer", TextEffect::Typewriter},
	{"live_sweep", TextEffect::Rainbow},
	{"neon_sweep", TextEffect::Rainbow},
	{"metal_sheen", TextEffect::CustomSweep},
	{"dual_breathe", TextEffect::RetroTube},
	{"broadcast_glitch", TextEffect::Shake},
};

// A key's index is the setting's value.
constexpr const char *transitionKeys[] = {"none", "cut", "fade", "swipe", "slide"};
constexpr const char *directionKeys[] = {"left", "right", "top", "bottom"};

int effectNumber(const QString &key)
{
	for (const EffectKey &row : effectKeys) {
		if (key == row.key)
			return static_cast<int>(row.effect);
	}
	return static_cast<int>(TextEffect::None);
}

// Compares text, not addresses, because the key is a QString. "swipe" gives 3 in transitionKeys;
// an unknown or empty key gives 0, which is "none" there and "left" in directionKeys.
long long indexOrZero(std::span<const char *const> keys, const QString &key)
{
	const auto found = std::find(keys.begin(), keys.end(), key);
	return found == keys.end() ? 0 : found - keys.begin();
}

OBSDataAutoRelease makeFont(const StreamingTextConfig &item)
{
	OBSDataAutoRelease font = obs_data_create();
	obs_data_set_string(font, textkey::fontFace, qUtf8Printable(item.fontFamily));
	obs_data_set_int(font, textkey::fontSize, item.fontSize);
	// Written even when not bold, so that updating a source that was bold clears the flag.
	obs_data_set_int(font, textkey::fontFlags, item.bold ? OBS_FONT_BOLD : 0);
	return font;
}

} // namespace

OBSDataAutoRelease makeStreamingTextSettings(const StreamingTextConfig &item)
{
	constexpr int opaque = 100;
	// replace works in place, so it gets a copy and the item stays as it was. "A|B" becomes two
	// lines, which also turns the slideshow on below.
	const QString lines = QString(item.text).replace('|', '\n');

	OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, textkey::text, qUtf8Printable(lines));
	// The settings take a reference of their own, so the temporary font may release its one when
	// the statement ends.
	obs_data_set_obj(settings, textkey::font, makeFont(item));
	obs_data_set_bool(settings, textkey::antialiasing, true);
	obs_data_set_int(settings, textkey::color, hexToObsColor(item.textColor));
	obs_data_set_int(settings, textkey::opacity, opaque);
	obs_data_set_bool(settings, textkey::gradient, item.gradient);
	obs_data_set_int(settings, textkey::gradientColor, hexToObsColor(item.gradColor));
	obs_data_set_int(settings, textkey::gradientOpacity, opaque);
	obs_data_set_double(settings, textkey::gradientDir, item.gradDir);
	obs_data_set_string(settings, textkey::align, qUtf8Printable(item.align));
	obs_data_set_bool(settings, textkey::outline, item.stroke);
	obs_data_set_int(settings, textkey::outlineSize, item.strokeWidth);
	obs_data_set_int(settings, textkey::outlineColor, hexToObsColor(item.strokeColor));
	obs_data_set_int(settings, textkey::outlineOpacity, opaque);
	obs_data_set_bool(settings, textkey::slideshow, lines.contains('\n'));
	obs_data_set_int(settings, textkey::slideTime, item.slideTime);
	obs_data_set_int(settings, textkey::transType, indexOrZero(transitionKeys, item.transition));
	obs_data_set_int(settings, textkey::transDir, indexOrZero(directionKeys, item.transDir));
	obs_data_set_int(settings, textkey::transSpeed, item.transSpeed);
	obs_data_set_bool(settings, textkey::loop, item.loop);
	obs_data_set_int(settings, textkey::effectType, effectNumber(item.effect));
	obs_data_set_int(settings, textkey::effectColor1, hexToObsColor(item.color1));
	obs_data_set_int(settings, textkey::effectColor2, hexToObsColor(item.color2));
	obs_data_set_double(settings, textkey::effectSpeed, item.speed);
	return settings;
}

uint32_t hexToObsColor(const QString &text)
{
	const QString digits = text.trimmed();
	bool isNumber = false;
	const uint32_t rgb = digits.mid(digits.startsWith('#') ? 1 : 0).toUInt(&isNumber, 16);
	// White reads the same in either byte order, so only a parsed number is swapped: "#ff8000"
	// becomes 0x0080ff. Empty text does not parse and also ends as white.
	return isNumber ? swapRedAndBlue(rgb) : 0xFFFFFF;
}

} // namespace quelvar
