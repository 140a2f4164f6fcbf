#pragma once

#include <cstdint>
#include <span>

namespace quelvar {

// Copies 0xAARRGGBB pixels, giving each the largest of its three colours as its alpha, so that a lyric
// window's black ground disappears. The target has room for as many.
void copyWithAlphaFromColour(std::span<const std::uint32_t> source, std::uint32_t *target);

} // namespace quelvar
