#pragma once

#include "streamtext/item.hpp"

#include <obs.hpp>

namespace quelvar {

// The settings of a source that looks like the item. What items cannot describe, such as the glow, is left
// out, so a source that is updated with them keeps it.
OBSDataAutoRelease makeStreamingTextSettings(const StreamingTextConfig &item);

// "#rrggbb" as OBS's 0xbbggrr. White when the text is not hexadecimal.
uint32_t hexToObsColor(const QString &text);

} // namespace quelvar
