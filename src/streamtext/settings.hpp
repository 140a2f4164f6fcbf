#pragma once

#include "streamtext/keys.hpp"
#include "streamtext/rasteriser.hpp"

#include <obs.h>

namespace quelvar {

// The values of trans_type.
enum class SlideTransition { None, Cut, Fade, Swipe, Slide };

// Members are named like their settings. Times are seconds.
struct SlideshowSettings {
	bool slideshow = false;
	float slide_time = 0;
	SlideTransition trans_type = SlideTransition::Fade;
	size_t trans_dir = 0;
	float trans_speed = 0;
	bool loop = false;
};

struct EffectSettings {
	TextEffect effect_type = TextEffect::None;
	Rgb effect_color1 = 0;
	Rgb effect_color2 = 0;
	float effect_speed = 0;
	float sweep_width = 0;
	int flow_dir = 0;
	float flow_angle = 0;
	int rainbow_glow_opacity = 0;
	float stay_time = 0;
};

// A source's settings, each within a range that is safe to work with, whatever a scene file says.
struct StreamingTextSettings {
	std::string text;
	platform::FontDescription font;
	TextStyle style;
	SlideshowSettings show;
	EffectSettings effect;
};

inline constexpr char defaultFontFace[] = "Arial";

void streaming_text_get_defaults(obs_data_t *settings);

// An unknown transition or direction leaves the previous one in effect.
StreamingTextSettings readStreamingTextSettings(obs_data_t *settings, const StreamingTextSettings &previous);

// Other effects show the colours that the rasteriser paints.
constexpr bool colorsInShader(TextEffect effect)
{
	return effect != TextEffect::None && effect != TextEffect::Typewriter;
}

} // namespace quelvar
