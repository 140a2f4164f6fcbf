#pragma once

#include "streamtext/effect.hpp"
#include "streamtext/errand.hpp"
#include "streamtext/picture.hpp"

#include <obs.hpp>

#include <atomic>
#include <mutex>

namespace quelvar {

// One source's state. OBS runs the updates of a video source in its tick, so between creation and destruction
// only the graphics thread changes this. Other threads ask for the size and for the transition. Pictures are
// made on workers, which see none of this.
struct StreamingTextSource {
	obs_source_t *source = nullptr;
	StreamingTextSettings settings;
	std::vector<std::string> slides;
	// One that can be made, after any fallback. None when no font can be had at all.
	std::optional<platform::FontDescription> font;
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
	Errand<Picture> picture;

	// Slideshow mode. A few children take the slides in turn.
	std::vector<OBSSourceAutoRelease> children;
	size_t shown_child = 0;
	Errand<Extent> measuring;
	Extent slides_extent;
	std::mutex slideshow_mutex; // For changing transition_source, and for reading it on another thread.
	OBSSource transition_source;
	size_t slide_index = 0;
	float slide_timer = 0;
};

} // namespace quelvar
