#include "streamtext/effect.hpp"

#include "common/log.hpp"

#include <util/util.hpp>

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

void setUniforms(const EffectParams &params, const TextImage &image, const EffectSettings &settings, double clock)
{
	constexpr uint32_t opaque = 0xFF000000;
	gs_effect_set_texture(params.image, image.texture.get());
	gs_effect_set_float(params.decorated, image.decorated ? 1.0F : 0.0F);
	gs_effect_set_int(params.effect_type, static_cast<int>(settings.effect_type));
	gs_effect_set_float(params.elapsed_time, static_cast<float>(clock));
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
