#pragma once

#include "platform/text-canvas.hpp"

#include <functional>
#include <vector>

// Text to pixels. This uses neither Qt nor libobs, so that it is tested on GDI+ as well.
namespace quelvar {

using Rgb = uint32_t; // 0x00RRGGBB

inline constexpr int largestCanvasSide = 16384;

// How an effect moves the text about the canvas, which then leaves room for it.
enum class TextMotion { None, Heartbeat, Jelly, Shake };

// Members are named like their settings. Sizes are pixels and opacities percent. A decoration that is
// switched off has the size 0.
struct TextStyle {
	int font_size = 0;
	bool antialias = true;
	platform::TextAlign align = platform::TextAlign::Left;
	Rgb color = 0xFFFFFF;
	int opacity = 100;
	bool gradient = false;
	Rgb gradient_color = 0;
	int gradient_opacity = 100;
	float gradient_dir = 0;
	int outline_size = 0;
	Rgb outline_color = 0;
	int outline_opacity = 100;
	int glow_size = 0;
	Rgb glow_color = 0;
	int glow_opacity = 100;
	int depth_3d = 0;
	Rgb depth_3d_color = 0;
	float tilt_angle = 0;

	// The effect recolours the body, and knows it by being opaque white.
	bool shader_coloring = false;
	TextMotion motion = TextMotion::None;
};

bool hasDecoration(const TextStyle &style);

struct CanvasLayout {
	int width = 0;
	int height = 0;
	float shear = 0;
	platform::TextBox box;
};

// Empty when the text cannot be measured.
std::optional<CanvasLayout> layOutText(const platform::TextFont &font, const std::string &text, const TextStyle &style);

// Glow, extrusion, outline and fill, in that order. Empty when there is no memory for the canvas, or once
// cancelled, which is asked at every row of the decoration.
std::vector<platform::Argb> paintText(
	const platform::TextFont &font, const CanvasLayout &layout, const TextStyle &style,
	const std::function<bool()> &cancelled = [] { return false; });

} // namespace quelvar
