// Linear texel selection, shared by every linear read: per lane, with u the
// coordinate in texel units after the address-mode transform, t = u - 0.5,
// f = floor(t), the weight a = t - f, the first index i = int(f) and the
// second j = i + 1 unless t is whole, then the address mode's fix-up of both
// indices.  Lanes are independent: a single read selects its x, y (and z)
// in lanes 0-2 of one vector, a batched read one axis of four pixels.
#pragma once

#include "sampling/address.h"
#include "simd/minmax.h"
#include "simd/round.h"
#include "simd/variant.h"

namespace pikta::PIKTA_NS::sampling {

struct Selection {
  __m128i first;   // i' per lane, after the fix-up
  __m128i second;  // j' per lane, after the fix-up
  __m128 weight;   // a = t - floor(t), taken before the fix-up
  __m128 t;        // u - 0.5
};

// 0 in the lanes where `index` equals `period` (max_coord + 1).
PIKTA_ALWAYS_INLINE __m128i zero_at_period(__m128i index, __m128i period) {
  return _mm_andnot_si128(_mm_cmpeq_epi32(index, period), index);
}

// clamp_repeat's first index from i = trunc(t), less 1 for t < 0.  For a
// coordinate within the limits i is an index of the axis, or
//   -1 (t in [-0.5, 0)): the seam, wrapped to max_coord;
//   above max_coord where t rounds to the extent, or past it on an axis whose
//   size rounds up from the extent: u = s or next to it, the seam again,
//   read as index 0;
//   -2^31 where t rounds to 2^31, beyond every 32-bit index (u = s on an axis
//   of 2^31 - 64 texels or more): the same seam, index 0.
// A negative index keeps only the bits it shares with max_coord (< 2^31):
// max_coord for -1, 0 for -2^31 (which a NaN t gives as well), so that no
// input at all gives an index outside [0, max_coord].
PIKTA_ALWAYS_INLINE __m128i repeat_first(__m128i index, __m128i max_coord) {
  const __m128i below = _mm_srai_epi32(index, 31);
  const __m128i cleared =
      _mm_or_si128(_mm_andnot_si128(max_coord, below), _mm_cmpgt_epi32(index, max_coord));
  return _mm_andnot_si128(cleared, index);
}

// The address mode's correction of both indices.
//
// On an axis of more than 2^23 + 1 texels, t = u - 0.5 can round up to the
// extent, so that i = max_coord + 1: the edge-like modes lower it to
// max_coord and clamp_repeat wraps it to 0, so that no read leaves the row,
// slice or image.  On smaller axes i never exceeds max_coord and nothing
// changes.
//
// The edge-like modes take i' from t itself: their u is at least 0 (or NaN),
// so t > -1, and there max(floor(t), 0) = trunc(t).  The address of the
// first texel then does not wait for the floor.  At the far end of an axis
// of 2^31 - 64 texels or more t rounds to 2^31, which converts to -2^31 (as
// does a NaN t): the unsigned minimum with max_coord takes both indices to
// the last texel there, where a signed bound would take the first.
template <Address A>
PIKTA_ALWAYS_INLINE void fix_up(Selection& s, __m128i max_coord) {
  if constexpr (A == Address::edge || A == Address::mirrored) {
    s.first = simd::min_unsigned(simd::trunc_to_int(s.t), max_coord);
    s.second = simd::min_unsigned(s.second, max_coord);
  } else if constexpr (A == Address::repeat) {
    // i from t itself, as in the edge-like modes: u is at least 0 (or NaN),
    // so t > -1, where floor(t) is trunc(t), less 1 for t < 0.  j' is
    // i' + (j - i), at most max_coord + 1, which wraps to 0 (in 32-bit
    // arithmetic, so also on an axis of 2^31 texels).  Where i' is 0 at the
    // seam of u = s, t is whole and j' = i' (a NaN t gives j' = 1, or 0 on
    // an axis of one texel).
    const __m128i increment = _mm_sub_epi32(s.second, s.first);
    const __m128 negative = _mm_cmplt_ps(s.t, _mm_setzero_ps());
    s.first =
        repeat_first(_mm_add_epi32(simd::trunc_to_int(s.t), _mm_castps_si128(negative)), max_coord);
    const __m128i period = _mm_add_epi32(max_coord, _mm_set1_epi32(1));
    s.second = zero_at_period(_mm_add_epi32(s.first, increment), period);
  } else if constexpr (A == Address::clamp) {
    // An index above max_coord becomes -1, so that "outside" is its sign
    // (signed comparisons).
    s.first = _mm_or_si128(s.first, _mm_cmpgt_epi32(s.first, max_coord));
    s.second = _mm_or_si128(s.second, _mm_cmpgt_epi32(s.second, max_coord));
  }
}

// The inputs the floor of t must serve.  t = u + (-0.5) is never -0.0 (a sum
// is -0.0 only when both terms are).  clamp_edge and clamp_repeat bound u to
// [0, s] (or make it NaN), so t >= -0.5; the other modes let any other float
// through.
template <Address A>
inline constexpr simd::FloorInputs kFloorInputs =
    A == Address::edge || A == Address::repeat ? simd::FloorInputs::above_minus_1
                                               : simd::FloorInputs::not_minus_zero;

template <Sampler S>
PIKTA_ALWAYS_INLINE Selection select_linear(__m128 coord, __m128 size, __m128i max_coord) {
  const __m128 t = _mm_add_ps(transform<S>(coord, size), _mm_set1_ps(-0.5f));
  const simd::Floored f = simd::floor_with_index<kFloorInputs<S.address>>(t);
  const __m128i i = f.index;
  // The unordered comparison counts a NaN t as not whole: j = i + 1.
  const __m128i not_whole = _mm_castps_si128(_mm_cmpneq_ps(f.value, t));
  Selection s{i, _mm_sub_epi32(i, not_whole), _mm_sub_ps(t, f.value), t};
  fix_up<S.address>(s, max_coord);
  return s;
}

}  // namespace pikta::PIKTA_NS::sampling
