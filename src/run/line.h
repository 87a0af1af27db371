// What every run read shares: the groups of a run, the float item indices and
// the coordinates of a line.
//
// A run read samples the items n = start, start + 1, ... of the line
// origin + step x n and stores them in groups of four, item 4g + k in lane k
// of group g.  Every run computes and stores whole groups, so the one to three
// items after the last requested one are real samples of the same line.
//
//   group_count(count)        (count + 3) / 4 at pointer width; 0 when the
//                             addition wraps
//   first_indices(start, rc)  the float indices of group 0: start + lane_index
//                             in wrapping 32-bit arithmetic, converted once
//   next_indices(t, desc)     t + index_step (4.0), read afresh through the
//                             descriptor; the indices are never formed from
//                             integers again, so they are exact within +-2^24
//   Line::from(origin, step)  lanes 0 and 1 of origin and step, broadcast
//   line.x(t), line.y(t)      origin + step x t: the product rounded first,
//                             then the sum (never fused)
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/vec.h"

namespace pikta::PIKTA_NS::run {

// Item counts and group numbers: unsigned, pointer width.
using Count = std::uintptr_t;

inline Count group_count(Count count) { return (count + 3) >> 2; }

inline __m128 first_indices(std::int32_t start, const void* read_constants) {
  const __m128i lane_index = simd::load_entry_int(read_constants, PIKTA_RC_LANE_INDEX);
  return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(start), lane_index));
}

inline __m128 next_indices(__m128 t, const ImageDescriptor* desc) {
  return _mm_add_ps(t, simd::load_entry(desc->read_constants, PIKTA_RC_INDEX_STEP));
}

// The line of a run, each of origin.x, origin.y, step.x and step.y in all four
// lanes.
struct Line {
  __m128 ox, oy, sx, sy;

  static Line from(__m128 origin, __m128 step) {
    return {simd::broadcast<0>(origin), simd::broadcast<1>(origin), simd::broadcast<0>(step),
            simd::broadcast<1>(step)};
  }

  __m128 x(__m128 t) const { return _mm_add_ps(ox, _mm_mul_ps(sx, t)); }
  __m128 y(__m128 t) const { return _mm_add_ps(oy, _mm_mul_ps(sy, t)); }
};

}  // namespace pikta::PIKTA_NS::run
