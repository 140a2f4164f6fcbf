#pragma once

#include "streamtext/record.hpp"

namespace quelvar {

// Has the first slide painted on a worker; a later tick puts the picture into the source's texture. An empty
// text, or a canvas that cannot be had, leaves none.
void streaming_text_raster_current(StreamingTextSource &self);

// The same, but only once the settings have been at rest for a moment, unless nothing shows yet.
void requestRaster(StreamingTextSource &self);
// Also takes in a picture that is ready.
void tickPendingRaster(StreamingTextSource &self, float seconds);

// Also drops a raster that is still pending or being made.
void dropTexture(StreamingTextSource &self);

} // namespace quelvar
