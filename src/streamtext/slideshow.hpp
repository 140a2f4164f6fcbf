#pragma once

#include "streamtext/record.hpp"

// Each slide is a private streaming-text source of its own, and a private OBS transition shows them in turn.
namespace quelvar {

// Starts at the first slide. Children and transition are kept as far as they still fit.
void setUpSlideshow(StreamingTextSource &self, obs_data_t *settings);
void streaming_text_teardown_slideshow(StreamingTextSource &self);

void tickSlideshow(StreamingTextSource &self, float seconds);

// Null outside slideshow mode.
OBSSource transitionOf(StreamingTextSource &self);

void streaming_text_enum_active_sources(void *data, obs_source_enum_proc_t callback, void *param);

} // namespace quelvar
