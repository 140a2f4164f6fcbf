#pragma once

#include "streamtext/effect.hpp"

#include <obs.hpp>

#include <atomic>
#include <mutex>

namespace quelvar {

// One source's state. OBS runs the updates of a video source in its tick, so between creation and destruction
// only the graphics thread changes this. Other threads ask for the size and for the transition.
struct StreamingTextSource {
	obs_source_t *source = nullptr;
	StreamingTextSettings settings;
	std::vector<std::string> slides;
	std::unique_ptr<platform::TextFont> font;
	EffectParams effect_params;

	// A float would stutter after a day on air, and stand still after a few.
	double anim_time = 0;

	// The size that the source reports: the texture's, or the transition's.
	std::atomic<uint32_t> texture_width = 0;
	std::atomic<uint32_t> texture_height = 0;

	// Single mode.
	TextImage image;
	bool raster_pending = false;
	float raster_delay = 0;

	// Slideshow mode.
	std::vector<OBSSourceAutoRelease> children;
	std::mutex slideshow_mutex; // For changing transition_source, and for reading it on another thread.
	OBSSource transition_source;
	size_t slide_index = 0;
	float slide_timer = 0;
};

} // namespace quelvar
