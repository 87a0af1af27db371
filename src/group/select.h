// The texel selection of one axis of a group of four pixels: the nearest index
// or the linear first and second index and weight of each lane, by the rules
// of every read (sampling/nearest_index.h, sampling/linear_selection.h), with
// the axis's `size` and `max_coord` lane in all four lanes.
//
// Beyond the caller's limits (clamp_none coordinates outside the image or, for
// linear filtering, within half a texel of an edge; NaN, infinite or huge
// coordinates of nearest clamp_repeat) those rules can give an index outside
// the axis.  A group read bounds every index it addresses to [0, max_coord],
// so that no input makes it read outside the image.  Within the limits the
// bound changes no value, and no path choice: a linear clamp_none row index
// can lie outside there (row -1 of a 1D image read with lane 1 = 0 and
// row_pitch 0, the same memory as row 0), so the linear selection keeps the
// rules' indices and bounds apart the indices a read addresses; a bilinear
// group read takes its rows test on the former (group/linear.h).
#pragma once

#include <pikta/pikta.h>

#include "sampling/linear_selection.h"
#include "sampling/nearest_index.h"
#include "simd/minmax.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

using sampler::Address;
using sampler::Sampler;

// The bounds of axis `axis` (0 x, 1 y, 2 z) in every lane.
struct AxisBounds {
  __m128 size;
  __m128i max_coord;
};

template <int axis>
PIKTA_ALWAYS_INLINE AxisBounds axis_bounds(const ImageDescriptor* desc) {
  return {simd::broadcast<axis>(_mm_load_ps(desc->size)),
          simd::broadcast<axis>(_mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord)))};
}

// max(index, 0); SSE2 clears the lanes whose sign is set, in two operations.
PIKTA_ALWAYS_INLINE __m128i at_least_zero(__m128i index) {
  if constexpr (kHasSse41) {
    return simd::max_int(index, _mm_setzero_si128());
  } else {
    return _mm_andnot_si128(_mm_srai_epi32(index, 31), index);
  }
}

// The nearest index of each lane.  The edge-like rules keep it in
// [0, max_coord] for every input; the transforms bound it above by the last
// texel (clamp_none) or the axis's size (clamp_repeat) in the other modes,
// and clamp_none (a coordinate of -1 texel or less) and clamp_repeat (a NaN,
// or an infinity made NaN by the transform) can give a negative one, which
// is raised to 0.  clamp marks its lanes outside instead.
template <Sampler S>
PIKTA_ALWAYS_INLINE sampling::NearestIndex nearest_axis(__m128 c, const AxisBounds& b) {
  sampling::NearestIndex n = sampling::nearest_index<S>(c, b.size, b.max_coord);
  if constexpr (S.address == Address::none || S.address == Address::repeat) {
    n.index = at_least_zero(n.index);
  }
  return n;
}

// The linear selection of each lane after the fix-up of its address mode, as
// the rules give it.
//   clamp_none has no fix-up: its indices are bounded apart, by `addressed`.
//   (The edge-like and repeat fix-ups already keep both indices in
//   [0, max_coord] for every input, a NaN u included.)
//   clamp: an axis whose t is infinite is not interpolated (its weight,
//   t - floor(t), would be NaN): the weight becomes 0, which returns the
//   first operand of each step along it exactly.  Its indices are outside,
//   so that value is the border colour, or NaN from a NaN on another axis.
template <Sampler S>
PIKTA_ALWAYS_INLINE sampling::Selection linear_axis(__m128 c, const AxisBounds& b) {
  sampling::Selection s = sampling::select_linear<S>(c, b.size, b.max_coord);
  if constexpr (S.address == Address::clamp) {
    const __m128 infinite = _mm_cmpeq_ps(simd::abs(s.t), _mm_set1_ps(__builtin_inff()));
    s.weight = _mm_andnot_ps(infinite, s.weight);
  }
  return s;
}

// The selection `s` with the indices that a read addresses: clamp_none's
// bounded to [0, max_coord]; every other mode's as they are.
template <Sampler S>
PIKTA_ALWAYS_INLINE sampling::Selection addressed(sampling::Selection s, const AxisBounds& b) {
  if constexpr (S.address == Address::none) {
    s.first = simd::min_int(at_least_zero(s.first), b.max_coord);
    s.second = simd::min_int(at_least_zero(s.second), b.max_coord);
  }
  return s;
}

}  // namespace pikta::PIKTA_NS::group
