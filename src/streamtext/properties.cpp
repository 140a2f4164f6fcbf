/*
 * Builds the property view of a streaming-text source and hides the rows that the current settings
 * leave without use. The entry point adds four groups of rows, and their order there is the order
 * on screen. The switches, the effect list and the flow direction list carry callbacks, which read
 * the settings and hand the rows that depend on them to showRows. Callbacks and builders share no
 * state: they meet only in the setting keys, so a row must be added under the same key that a
 * callback looks up.
 */
#include "streamtext/properties.hpp"

#include "streamtext/settings.hpp"

#include <span>

namespace quelvar {
namespace {

using namespace textkey;

// Gives all the listed rows the same visibility, so a callback needs one call for each condition.
// The result is true even when nothing changed, which lets a callback return it directly.
bool showRows(obs_properties_t *properties, std::initializer_list<const char *> keys, bool visible)
{
	for (const char *key : keys)
		obs_property_set_visible(obs_properties_get(properties, key), visible);
	return true; // Has OBS draw the properties afresh.
}

bool streaming_text_gradient_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	// An effect hides these rows too, and versions of OBS differ in which of the two callbacks runs last.
	const bool isPlain = readStreamingTextSettings(settings, {}).effect.effect_type == TextEffect::None;
	// Both conditions must hold: with Rainbow chosen the rows stay hidden even while the gradient
	// switch is on.
	return showRows(properties, {gradientColor, gradientOpacity, gradientDir},
			isPlain && obs_data_get_bool(settings, gradient));
}

bool streaming_text_outline_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	return showRows(properties, {outlineSize, outlineColor, outlineOpacity}, obs_data_get_bool(settings, outline));
}

bool streaming_text_glow_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	return showRows(properties, {glowColor, glowSize, glowOpacity}, obs_data_get_bool(settings, glow));
}

bool streaming_text_depth_3d_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	return showRows(properties, {depth3d, depth3dColor}, obs_data_get_bool(settings, depth3dEnabled));
}

bool streaming_text_slideshow_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	return showRows(properties, {slideTime, transType, transDir, transSpeed, loop},
			obs_data_get_bool(settings, slideshow));
}

bool streaming_text_effect_modified(obs_properties_t *properties, obs_property_t *, obs_data_t *settings)
{
	using enum TextEffect;
	const EffectSettings chosen = readStreamingTextSettings(settings, {}).effect;
	// True when the chosen effect is any one of those listed.
	const auto is = [&chosen](auto... effects) { return ((chosen.effect_type == effects) || ...); };
	const bool pauses = is(SlideInOut, LumaReveal, Burst, Circle, Spiral);
	const bool flows = is(Rainbow, CustomSweep);
	// The effects that take their colours from effectColor1 and, for most of them, effectColor2.
	const bool ownColors = !is(None, Rainbow, Typewriter, RainbowGlow);

	// Typewriter is the one effect that keeps the plain text's colour. Rainbow and RainbowGlow get
	// neither these rows nor the effect colours.
	showRows(properties, {color, opacity}, is(None, Typewriter));
	showRows(properties, {gradient, gradientColor, gradientOpacity, gradientDir}, is(None));
	showRows(properties, {effectColor1}, ownColors);
	showRows(properties, {effectColor2}, ownColors && !is(JellyBounce, SlideInOut));
	showRows(properties, {effectSpeed}, !is(None));
	showRows(properties, {sweepWidth}, is(CustomSweep));
	showRows(properties, {flowDir}, flows || pauses);
	// Directions 0 and 1 are the two horizontal rows of flowDirectionNames. So CustomSweep shows
	// the angle with direction 1 and hides it with 2, and Burst hides it with either, as it has a
	// direction but no flow.
	showRows(properties, {flowAngle}, flows && (chosen.flow_dir == 0 || chosen.flow_dir == 1));
	showRows(properties, {rainbowGlowOpacity}, is(RainbowGlow));
	return showRows(properties, {stayTime}, pauses);
}

void addSwitch(obs_properties_t *properties, const char *key, const char *label, obs_property_modified_t modified)
{
	obs_property_set_modified_callback(obs_properties_add_bool(properties, key, label), modified);
}

// The slider ends at 100. A higher least keeps the user from choosing a value near zero, as for
// the glow's brightness, which starts at 10.
void addPercent(obs_properties_t *properties, const char *key, const char *label, int least = 0)
{
	obs_property_int_set_suffix(obs_properties_add_int_slider(properties, key, label, least, 100, 1), "%");
}

void addRows(obs_properties_t *properties, const char *key, const char *label, std::span<const char *const> rows,
	     obs_property_modified_t modified = nullptr)
{
	obs_property_t *list =
		obs_properties_add_list(properties, key, label, OBS_COMBO_TYPE_LIST, OBS_COMBO_FORMAT_INT);
	long long value = 0;
	// A row's value is its position: the first effect gets 0, which is None, and the second gets
	// 1, which is Rainbow. A row put in the middle would change what saved scenes mean, so new
	// ones belong at the end.
	for (const char *row : rows)
		obs_property_list_add_int(list, row, value++);
	// Null for the lists on which no other row depends, such as transType.
	obs_property_set_modified_callback(list, modified);
}

void addTextProperties(obs_properties_t *properties)
{
	obs_properties_add_text(properties, copyrightInfo, "流光字文本 · Zelqora 出品", OBS_TEXT_INFO);
	obs_properties_add_font(properties, font, "字体");
	obs_properties_add_text(properties, text, "文本", OBS_TEXT_MULTILINE);
	obs_properties_add_bool(properties, antialiasing, "开启抗锯齿");
	obs_properties_add_color(properties, color, "颜色");
	addPercent(properties, opacity, "不透明度");

	// This only registers the callback. It looks its rows up when it runs, so they may be added
	// after the switch.
	addSwitch(properties, gradient, "渐变", streaming_text_gradient_modified);
	obs_properties_add_color(properties, gradientColor, "渐变颜色");
	addPercent(properties, gradientOpacity, "渐变不透明度");
	obs_properties_add_float_slider(properties, gradientDir, "渐变方向", 0, 360, 0.1);

	// Stored as a string, not as a position, so these rows can change places without changing
	// saved scenes.
	obs_property_t *list =
		obs_properties_add_list(properties, align, "对齐方式", OBS_COMBO_TYPE_LIST, OBS_COMBO_FORMAT_STRING);
	obs_property_list_add_string(list, "靠左对齐", "left");
	obs_property_list_add_string(list, "居中对齐", "center");
	obs_property_list_add_string(list, "靠右对齐", "right");
}

void addDecorationProperties(obs_properties_t *properties)
{
	addSwitch(properties, outline, "轮廓", streaming_text_outline_modified);
	// The sizes in this group start above 0, so a decoration is turned off by its switch and not
	// by its size.
	obs_properties_add_int(properties, outlineSize, "轮廓大小", 1, 20, 1);
	obs_properties_add_color(properties, outlineColor, "轮廓颜色");
	addPercent(properties, outlineOpacity, "轮廓不透明度");

	addSwitch(properties, glow, "荧光发光", streaming_text_glow_modified);
	obs_properties_add_color(properties, glowColor, "发光颜色");
	obs_properties_add_int_slider(properties, glowSize, "发光半径 (px)", 2, 40, 1);
	addPercent(properties, glowOpacity, "发光亮度", 10);

	addSwitch(properties, depth3dEnabled, "3D 立体", streaming_text_depth_3d_modified);
	obs_properties_add_int(properties, depth3d, "挤出深度 (px)", 1, 20, 1);
	obs_properties_add_color(properties, depth3dColor, "挤出颜色");

	// The layout widens the canvas by the tangent of this angle times the text's height. At 45
	// degrees the tangent is 1, so a height of 200 pixels adds 200 to the width.
	obs_properties_add_float_slider(properties, tiltAngle, "倾斜角度 (°)", -45, 45, 0.5);
}

void addSlideshowProperties(obs_properties_t *properties)
{
	addSwitch(properties, slideshow, "文字幻灯片 (换行=轮播项)", streaming_text_slideshow_modified);
	// Milliseconds, whereas stayTime, which has nearly the same label, counts seconds.
	obs_properties_add_int(properties, slideTime, "停留时间 (ms)", 500, 60000, 100);
	addRows(properties, transType, "过渡效果", transitionNames);
	addRows(properties, transDir, "过渡方向", transitionDirectionNames);
	obs_properties_add_int(properties, transSpeed, "过渡时长 (ms)", 100, 5000, 50);
	obs_properties_add_bool(properties, loop, "循环播放");
}

void addEffectProperties(obs_properties_t *properties)
{
	addRows(properties, effectType, "动画效果", textEffectNames, streaming_text_effect_modified);
	obs_properties_add_color(properties, effectColor1, "效果起始色");
	obs_properties_add_color(properties, effectColor2, "效果结束色");
	obs_properties_add_float_slider(properties, effectSpeed, "动画速度", 0, 20, 0.1);
	obs_properties_add_float_slider(properties, sweepWidth, "光带宽度 (%)", 5, 80, 1);
	// Shares the effect list's callback, because the angle row depends on the direction as well as
	// on the effect.
	addRows(properties, flowDir, "流光方向", flowDirectionNames, streaming_text_effect_modified);
	obs_property_float_set_suffix(obs_properties_add_float_slider(properties, flowAngle, "流光角度", -45, 45, 1),
				      "°");
	addPercent(properties, rainbowGlowOpacity, "七彩炫光不透明度");
	obs_properties_add_float_slider(properties, stayTime, "停留时间 (秒)", 0, 10, 0.1);
}

} // namespace

// The argument is not used, so each source gets the same rows. The caller owns the result.
obs_properties_t *streaming_text_get_properties(void *)
{
	obs_properties_t *properties = obs_properties_create();
	addTextProperties(properties);
	addDecorationProperties(properties);
	addSlideshowProperties(properties);
	// No row is hidden while building. That waits until OBS runs the callbacks with a source's
	// settings.
	addEffectProperties(properties);
	return properties;
}

} // namespace quelvar
