#pragma once

#include "common/graphics.hpp"
#include "streamtext/settings.hpp"

namespace quelvar {

struct TextImage {
	Texture texture;
	bool decorated = false;
};

// The compiled effect's handles. libobs owns what they point to, until it shuts down.
struct EffectParams {
	gs_technique_t *technique = nullptr; // Null when the effect did not compile.
	gs_technique_t *plainTechnique = nullptr;
	gs_eparam_t *image = nullptr;
	gs_eparam_t *decorated = nullptr;
	gs_eparam_t *effect_type = nullptr;
	gs_eparam_t *elapsed_time = nullptr;
	gs_eparam_t *speed = nullptr;
	gs_eparam_t *color1 = nullptr;
	gs_eparam_t *color2 = nullptr;
	gs_eparam_t *sweep_width = nullptr;
	gs_eparam_t *flow_dir = nullptr;
	gs_eparam_t *flow_angle = nullptr;
	gs_eparam_t *rainbow_glow_opacity = nullptr;
	gs_eparam_t *stay_time = nullptr;
};

// All sources share one effect, compiled on first need. libobs never frees an effect that has a name, and
// compiling one for every slide would hold up the graphics thread.
EffectParams sharedTextEffect();
// For a libobs that has just started.
void forgetSharedTextEffect();

// The seconds of effect clock after which the effect shows the same again. The shader gets the clock modulo
// this. Where an effect has motions without a common cycle, they come back to within a thousandth of a turn.
double effectCycle(const EffectSettings &settings);

// Inside the graphics context.
void drawWithEffect(const EffectParams &params, const TextImage &image, const EffectSettings &settings, double clock);

} // namespace quelvar
