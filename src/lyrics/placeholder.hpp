#pragma once

#include "platform/desktop-windows.hpp"

namespace quelvar {

inline constexpr platform::WindowSize placeholderSize = {1400, 120};

// What the capture source shows while it has no window: opaque 0xAARRGGBB pixels.
std::vector<std::uint32_t> drawPlaceholder();

} // namespace quelvar
