#pragma once

// Whether the panel may add streaming texts, kept in the module's own settings.ini. The source type is
// registered either way, so that existing scenes keep working.
namespace quelvar {

// True also when the file cannot be read.
bool isStreamingTextSourceEnabled();
[[nodiscard]] bool setStreamingTextSourceEnabled(bool enabled);

} // namespace quelvar
