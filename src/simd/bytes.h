// Moving between the four bytes of a pixel and four 32-bit lanes.
#pragma once

#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

// The four bytes of `pixel` (R in the lowest byte), each sign-extended into
// its own 32-bit lane.  SSE2 unpacks each byte into the top of its lane and
// shifts it back arithmetically.
inline __m128i sign_extend_bytes(std::int32_t pixel) {
  const __m128i bytes = _mm_cvtsi32_si128(pixel);
  if constexpr (kHasSse41) {
    return _mm_cvtepi8_epi32(bytes);
  } else {
    const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
    return _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 24);
  }
}

// The four bytes of `pixel`, each zero-extended into its own 32-bit lane.
inline __m128i zero_extend_bytes(std::int32_t pixel) {
  const __m128i bytes = _mm_cvtsi32_si128(pixel);
  if constexpr (kHasSse41) {
    return _mm_cvtepu8_epi32(bytes);
  } else {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
  }
}

// Narrows the 32-bit lanes of a and b (pixels 0 and 1) and of c and d (pixels 2
// and 3) by signed saturation to 16 and then to 8 bits: sixteen bytes in
// memory order.
inline __m128i pack_saturate(__m128i a, __m128i b, __m128i c, __m128i d) {
  return _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

// One pixel's four 32-bit lanes narrowed by signed saturation to four bytes.
inline std::int32_t pack_saturate(__m128i v) {
  const __m128i words = _mm_packs_epi32(v, v);
  return _mm_cvtsi128_si32(_mm_packs_epi16(words, words));
}

}  // namespace pikta::PIKTA_NS::simd
