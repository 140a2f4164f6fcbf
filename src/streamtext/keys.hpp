#pragma once

#include <array>
#include <cstdint>

// The settings of a streaming-text source: all that scene files, the manager and the editor know of it.
namespace quelvar {

inline constexpr char streamingTextSourceId[] = "streaming_text_gdiplus";

namespace textkey {

inline constexpr char copyrightInfo[] = "copyright_info";
inline constexpr char font[] = "font";
inline constexpr char text[] = "text";
inline constexpr char antialiasing[] = "antialiasing";
inline constexpr char color[] = "color";
inline constexpr char opacity[] = "opacity";
inline constexpr char gradient[] = "gradient";
inline constexpr char gradientColor[] = "gradient_color";
inline constexpr char gradientOpacity[] = "gradient_opacity";
inline constexpr char gradientDir[] = "gradient_dir";
inline constexpr char align[] = "align";
inline constexpr char outline[] = "outline";
inline constexpr char outlineSize[] = "outline_size";
inline constexpr char outlineColor[] = "outline_color";
inline constexpr char outlineOpacity[] = "outline_opacity";
inline constexpr char glow[] = "glow";
inline constexpr char glowColor[] = "glow_color";
inline constexpr char glowSize[] = "glow_size";
inline constexpr char glowOpacity[] = "glow_opacity";
inline constexpr char depth3dEnabled[] = "depth_3d_enabled";
inline constexpr char depth3d[] = "depth_3d";
inline constexpr char depth3dColor[] = "depth_3d_color";
inline constexpr char tiltAngle[] = "tilt_angle";
inline constexpr char slideshow[] = "slideshow";
inline constexpr char slideTime[] = "slide_time";
inline constexpr char transType[] = "trans_type";
inline constexpr char transDir[] = "trans_dir";
inline constexpr char transSpeed[] = "trans_speed";
inline constexpr char loop[] = "loop";
inline constexpr char effectType[] = "effect_type";
inline constexpr char effectColor1[] = "effect_color1";
inline constexpr char effectColor2[] = "effect_color2";
inline constexpr char effectSpeed[] = "effect_speed";
inline constexpr char sweepWidth[] = "sweep_width";
inline constexpr char flowDir[] = "flow_dir";
inline constexpr char flowAngle[] = "flow_angle";
inline constexpr char rainbowGlowOpacity[] = "rainbow_glow_opacity";
inline constexpr char stayTime[] = "stay_time";

// Inside the font object, as OBS's font picker writes them.
inline constexpr char fontFace[] = "face";
inline constexpr char fontSize[] = "size";
inline constexpr char fontFlags[] = "flags";

} // namespace textkey

// From 0xRRGGBB to the 0xBBGGRR of a colour setting, or back. An alpha byte is dropped.
constexpr uint32_t swapRedAndBlue(uint32_t color)
{
	return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// The values of effect_type. The shader knows them by these numbers.
enum class TextEffect {
	None,
	Rainbow,
	CustomSweep,
	RetroTube,
	JellyBounce,
	Heartbeat,
	Shake,
	Typewriter,
	FadeBreath,
	SlideInOut,
	LumaReveal,
	ColorPulse,
	Burst,
	Circle,
	Spiral,
	RainbowGlow,
};

// The rows of the lists; a row's index is the setting's value.
inline constexpr std::array textEffectNames = {
	"无 (纯文本)", "七彩流光", "自定义流光", "复古灯管", "果冻弹跳", "心跳节奏", "震动警告", "打字机效果",
	"渐隐呼吸",    "滑入滑出", "光线擦除",   "褪色脉冲", "爆裂展开", "圆形扩散", "螺旋展开", "七彩炫光",
};
inline constexpr std::array transitionNames = {"无", "直切", "淡入淡出", "擦除", "滑动"};
inline constexpr std::array transitionDirectionNames = {"从左", "从右", "从上", "从下"};
inline constexpr std::array flowDirectionNames = {"向右 (单向)", "左右来回", "向上 (单向)", "上下来回", "随机游走"};

} // namespace quelvar
