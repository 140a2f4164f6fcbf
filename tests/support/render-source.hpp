#pragma once

#include <obs.h>

#include <QImage>

namespace quelvar::test {

// What the source draws right now, at its own size, with the colour and the alpha that it writes.
// Drawing it several times is for measuring.
inline QImage renderSource(obs_source_t *source, int times = 1)
{
	obs_enter_graphics();
	const uint32_t width = obs_source_get_width(source);
	const uint32_t height = obs_source_get_height(source);
	gs_texrender_t *target = gs_texrender_create(GS_RGBA, GS_ZS_NONE);

	QImage image;
	if (gs_texrender_begin(target, width, height)) {
		const vec4 transparent{};
		gs_clear(GS_CLEAR_COLOR, &transparent, 0.0F, 0);
		gs_ortho(0.0F, static_cast<float>(width), 0.0F, static_cast<float>(height), -100.0F, 100.0F);
		gs_blend_state_push();
		gs_blend_function(GS_BLEND_ONE, GS_BLEND_ZERO);
		for (int time = 0; time < times; ++time)
			obs_source_video_render(source);
		gs_blend_state_pop();
		gs_texrender_end(target);

		gs_stagesurf_t *surface = gs_stagesurface_create(width, height, GS_RGBA);
		gs_stage_texture(surface, gs_texrender_get_texture(target));
		uint8_t *pixels = nullptr;
		uint32_t stride = 0;
		if (gs_stagesurface_map(surface, &pixels, &stride)) {
			image = QImage(pixels, static_cast<int>(width), static_cast<int>(height), stride,
				       QImage::Format_RGBA8888)
					.copy();
			gs_stagesurface_unmap(surface);
		}
		gs_stagesurface_destroy(surface);
	}
	gs_texrender_destroy(target);
	obs_leave_graphics();
	return image;
}

} // namespace quelvar::test
