#include "streamtext/effect.hpp"

#include "common/log.hpp"

#include <util/util.hpp>

#include <cmath>
#include <numbers>

namespace quelvar {
namespace {

constexpr char effectText[] = {
#include "streaming-text.effect.inc"
};

EffectParams shared; // Guarded by the graphics context.

EffectParams compileEffect()
{
	BPtr<char> errors;
	gs_effect_t *effect = gs_effect_create(effectText, "streaming_text_inline", &errors);
	if (!effect) {
		streamTextLog.error("shader 编译失败: %s", errors ? errors.Get() : "unknown");
		return {};
	}
	streamTextLog.info("内嵌 shader 编译成功");

	const auto uniform = [effect](const char *name) { return gs_effect_get_param_by_name(effect, name); };
	return {
		.technique = gs_effect_get_technique(effect, "Draw"),
		.plainTechnique = gs_effect_get_technique(effect, "DrawPlain"),
		.image = uniform("image"),
		.decorated = uniform("decorated"),
		.effect_type = uniform("effect_type"),
		.elapsed_time = uniform("elapsed_time"),
		.speed = uniform("speed"),
		.color1 = uniform("color1"),
		.color2 = uniform("color2"),
		.sweep_width = uniform("sweep_width"),
		.flow_dir = uniform("flow_dir"),
		.flow_angle = uniform("flow_angle"),
		.rainbow_glow_opacity = uniform("rainbow_glow_opacity"),
		.stay_time = uniform("stay_time"),
	};
}

bool flowSwings(int flowDir)
{
	return flowDir == 1 || flowDir == 3;
}

// A flow that wanders between the axes (any other flow_dir) turns at 0.31 rad/s while it moves at 0.18 cycles
// per second. This many seconds are 861 cycles of the one, and the other is then 0.0016 rad from a whole turn.
constexpr double wanderingFlowCycle = 861 / 0.18;

double flowCycle(int flowDir)
{
	if (flowSwings(flowDir))
		return 2 * std::numbers::pi / 0.566;
	return flowDir == 0 || flowDir == 2 ? 1 / 0.18 : wanderingFlowCycle;
}

void setUniforms(const EffectParams &params, const TextImage &image, const EffectSettings &settings, double clock)
{
	constexpr uint32_t opaque = 0xFF000000;
	gs_effect_set_texture(params.image, image.texture.get());
	gs_effect_set_float(params.decorated, image.decorated ? 1.0F : 0.0F);
	gs_effect_set_int(params.effect_type, static_cast<int>(settings.effect_type));
	// A float holds the clock of weeks to a few frames at best.
	gs_effect_set_float(params.elapsed_time, static_cast<float>(std::fmod(clock, effectCycle(settings))));
	gs_effect_set_float(params.speed, 1);
	gs_effect_set_color(params.color1, opaque | settings.effect_color1);
	gs_effect_set_color(params.color2, opaque | settings.effect_color2);
	gs_effect_set_float(params.sweep_width, settings.sweep_width);
	gs_effect_set_int(params.flow_dir, settings.flow_dir);
	gs_effect_set_float(params.flow_angle, settings.flow_angle);
	gs_effect_set_float(params.rainbow_glow_opacity, static_cast<float>(settings.rainbow_glow_opacity));
	// The pause is set in real seconds, and the clock runs faster than those.
	gs_effect_set_float(params.stay_time, settings.stay_time * settings.effect_speed);
}

} // namespace

double effectCycle(const EffectSettings &settings)
{
	const double pause = settings.stay_time * settings.effect_speed;
	switch (settings.effect_type) {
	case TextEffect::Rainbow:
	case TextEffect::CustomSweep:
		return flowCycle(settings.flow_dir);
	case TextEffect::RetroTube:
		// 1356 and 4181 turns of its flicker, to within 0.0023 rad, and 5325 of its flashes.
		return 710;
	case TextEffect::JellyBounce:
		return std::numbers::pi / 2.8;
	case TextEffect::Heartbeat:
		return 1 / 0.9;
	case TextEffect::Shake:
		// 355 bursts, each with jolts of its own; a float still holds this clock to 0.0001 s.
		return 710;
	case TextEffect::Typewriter:
		// 7 times the text, and 75 blinks to within 0.0004 rad.
		return 25;
	case TextEffect::FadeBreath:
		return 2 * std::numbers::pi / 1.5;
	case TextEffect::SlideInOut:
		return 4 + pause;
	case TextEffect::LumaReveal:
		return pause > 0.001 ? 1 / 0.18 + pause
				     : flowCycle(settings.flow_dir == 0 || settings.flow_dir == 2 ? 0 : 1);
	case TextEffect::ColorPulse:
		return 2.5;
	case TextEffect::Burst:
	case TextEffect::Circle:
		return 1 / 0.15 + pause;
	case TextEffect::Spiral:
		return 1 / 0.12 + pause;
	case TextEffect::RainbowGlow:
		return 1 / 0.18;
	case TextEffect::None:
		break;
	}
	return 1;
}

EffectParams sharedTextEffect()
{
	const GraphicsContext graphics;
	if (!shared.technique)
		shared = compileEffect();
	return shared;
}

void forgetSharedTextEffect()
{
	const GraphicsContext graphics;
	shared = {};
}

void drawWithEffect(const EffectParams &params, const TextImage &image, const EffectSettings &settings, double clock)
{
	if (!params.technique)
		return;
	setUniforms(params, image, settings, clock);

	// These effects give premultiplied colour. OBS's usual blending would multiply it again, and turn a glow to
	// soot.
	gs_blend_state_push();
	if (colorsInShader(settings.effect_type))
		gs_blend_function(GS_BLEND_ONE, GS_BLEND_INVSRCALPHA);

	gs_technique_t *technique = settings.effect_type == TextEffect::None ? params.plainTechnique : params.technique;
	gs_technique_begin(technique);
	if (gs_technique_begin_pass(technique, 0)) {
		gs_draw_sprite(image.texture.get(), 0, 0, 0);
		gs_technique_end_pass(technique);
	}
	gs_technique_end(technique);
	gs_blend_state_pop();
}

} // namespace quelvar
