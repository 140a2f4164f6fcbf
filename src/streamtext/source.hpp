#pragma once

#include <obs.h>

namespace quelvar {

// Starts the text engine and registers the source type, unless this run of libobs has it already.
void startStreamingText();
void stopStreamingText();

// Two of the type's callbacks, for those who drive a source's time themselves. Graphics thread only.
void streaming_text_update(void *data, obs_data_t *settings);
void streaming_text_video_tick(void *data, float seconds);

} // namespace quelvar
