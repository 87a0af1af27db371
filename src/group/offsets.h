// The byte offsets of the texels of a group of four pixels from `data`, one
// per lane, formed in vectors: 4 i + j R + k P, with the column index i
// sign-extended, the row and slice indices j and k taken as unsigned 32-bit
// numbers, and R and P the low 32 bits of `row_pitch` and `slice_pitch` as
// unsigned numbers.  On x86-64 each offset is a 64-bit sum (modulo 2^64), on
// 32-bit x86 a 32-bit one (modulo 2^32); for every texel inside the image
// this is the pixel address of every other read.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

// One pointer-width offset per lane: lanes 0 and 1 in `low` and lanes 2 and 3
// in `high` as 64-bit numbers on x86-64, all four lanes in `lanes` on 32-bit
// x86.
struct LaneOffsets {
#if defined(__x86_64__)
  __m128i low;
  __m128i high;
#else
  __m128i lanes;
#endif
};

PIKTA_ALWAYS_INLINE LaneOffsets operator+(const LaneOffsets& a, const LaneOffsets& b) {
#if defined(__x86_64__)
  return {_mm_add_epi64(a.low, b.low), _mm_add_epi64(a.high, b.high)};
#else
  return {_mm_add_epi32(a.lanes, b.lanes)};
#endif
}

PIKTA_ALWAYS_INLINE LaneOffsets operator-(const LaneOffsets& a, const LaneOffsets& b) {
#if defined(__x86_64__)
  return {_mm_sub_epi64(a.low, b.low), _mm_sub_epi64(a.high, b.high)};
#else
  return {_mm_sub_epi32(a.lanes, b.lanes)};
#endif
}

// 4 i for the column indices `i`, sign-extended.
PIKTA_ALWAYS_INLINE LaneOffsets column_offsets(__m128i i) {
#if defined(__x86_64__)
  __m128i low, high;
  if constexpr (kHasSse41) {
    low = _mm_cvtepi32_epi64(i);
    high = _mm_cvtepi32_epi64(_mm_unpackhi_epi64(i, i));
  } else {
    const __m128i sign = _mm_srai_epi32(i, 31);
    low = _mm_unpacklo_epi32(i, sign);
    high = _mm_unpackhi_epi32(i, sign);
  }
  return {_mm_slli_epi64(low, 2), _mm_slli_epi64(high, 2)};
#else
  return {_mm_slli_epi32(i, 2)};
#endif
}

// j R for the row or slice indices `j`, with R the low 32 bits of `pitch`.
PIKTA_ALWAYS_INLINE LaneOffsets pitch_offsets(__m128i j, std::int64_t pitch) {
  const __m128i r = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(pitch)));
#if defined(__x86_64__)
  // The unsigned 32 x 32 -> 64-bit multiply takes 32-bit lanes 0 and 2.
  return {_mm_mul_epu32(_mm_unpacklo_epi32(j, j), r), _mm_mul_epu32(_mm_unpackhi_epi32(j, j), r)};
#else
  if constexpr (kHasSse41) {
    return {_mm_mullo_epi32(j, r)};
  } else {
    // The low halves of the products of lanes 0 and 2 and of lanes 1 and 3,
    // interleaved back into lane order.
    const __m128i even = _mm_mul_epu32(j, r);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(j, 32), r);
    return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(3, 1, 2, 0)),
                               _mm_shuffle_epi32(odd, _MM_SHUFFLE(3, 1, 2, 0)))};
  }
#endif
}

// The offset of lane k.
template <int k>
PIKTA_ALWAYS_INLINE std::uintptr_t lane(const LaneOffsets& o) {
  static_assert(k >= 0 && k < 4, "four lanes");
#if defined(__x86_64__)
  const __m128i pair = k < 2 ? o.low : o.high;
  if constexpr (k % 2 == 0) {
    return static_cast<std::uintptr_t>(_mm_cvtsi128_si64(pair));
  } else if constexpr (kHasSse41) {
    return static_cast<std::uintptr_t>(_mm_extract_epi64(pair, 1));
  } else {
    return static_cast<std::uintptr_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pair, pair)));
  }
#else
  return static_cast<std::uint32_t>(simd::lane<k>(o.lanes));
#endif
}

// The texels (i, j) of a 2D image and (i, j, k) of a 3D image.
PIKTA_ALWAYS_INLINE LaneOffsets texel_offsets(const ImageDescriptor* desc, __m128i i, __m128i j) {
  return column_offsets(i) + pitch_offsets(j, desc->row_pitch);
}

PIKTA_ALWAYS_INLINE LaneOffsets texel_offsets(const ImageDescriptor* desc, __m128i i, __m128i j,
                                              __m128i k) {
  return texel_offsets(desc, i, j) + pitch_offsets(k, desc->slice_pitch);
}

}  // namespace pikta::PIKTA_NS::group
