#include "lyrics/alpha.hpp"

#include <util/sse-intrin.h>

namespace quelvar {
namespace {

// For four pixels at once: shifts the colours up into the alpha byte, keeping the largest.
__m128i withAlphaFromColour(__m128i pixels)
{
	const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
	const __m128i colours = _mm_and_si128(pixels, colourBytes);
	const __m128i pairs = _mm_max_epu8(colours, _mm_slli_epi32(colours, 16)); // G, then the larger of R and B.
	const __m128i largest = _mm_max_epu8(pairs, _mm_slli_epi32(pairs, 8));
	return _mm_or_si128(colours, _mm_andnot_si128(colourBytes, largest));
}

} // namespace

void copyWithAlphaFromColour(std::span<const std::uint32_t> source, std::uint32_t *target)
{
	size_t at = 0;
	for (; at + 4 <= source.size(); at += 4) {
		const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&source[at]));
		_mm_storeu_si128(reinterpret_cast<__m128i *>(target + at), withAlphaFromColour(four));
	}
	for (; at < source.size(); ++at)
		target[at] = _mm_cvtsi128_si32(withAlphaFromColour(_mm_cvtsi32_si128(static_cast<int>(source[at]))));
}

} // namespace quelvar
