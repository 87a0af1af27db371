// The nearest index rules: a coordinate lane becomes one texel index, on every
// lane at once, and address mode clamp marks the lanes outside the image.
// Lanes are independent, so the same rules serve a single read (x, y, z in
// lanes 0-2) and a batched read (one axis of four pixels).
#pragma once

#include "simd/minmax.h"
#include "simd/round.h"
#include "sampling/address.h"

namespace pikta::PIKTA_NS::sampling {

struct NearestIndex {
  __m128i index;
  // Address mode clamp only: the sign bit is set in every lane outside the
  // image (the other bits mean nothing).  Zero in every other mode.
  __m128i outside;
};

// Float coordinates `c` on axes of extents `s` whose last index is `m`.
template <Sampler S>
inline NearestIndex nearest_index(__m128 c, __m128 s, __m128i m) {
  static_assert(!S.linear, "nearest filtering only");
  const __m128 u = transform<S>(c, s);
  const __m128i i = simd::trunc_to_int(u);
  if constexpr (S.address == Address::none) {
    // No lower bound; +inf, NaN and everything from s - 1 up read the last
    // texel, by the index trunc(min(u, s - 1)).  The bound taken is the float
    // below s: it truncates to the same index as s - 1 wherever s is exact
    // (every axis up to 2^24 texels) and leaves every index inside the image
    // as it is, but where s rounds above the extent s - 1 can round back to
    // s (2^24 + 4 for 2^24 + 3 texels), past the last texel, and at s = 2^31
    // it converts to -2^31.  The float below s names a texel within one float
    // spacing of the last (the last for 2^24 + 3 texels, 2^31 - 128 on the
    // longest axes).  For every s from 1 up, s (1 - 2^-24) is that float:
    // the exact product lies between half a spacing and one spacing below s
    // and rounds to it, and where s is a power of two it is that float
    // exactly.  An unused lane's s of 0 stays 0.
    const __m128 below_s = _mm_mul_ps(s, _mm_set1_ps(1.0f - 0x1p-24f));
    return {simd::trunc_to_int(simd::min(u, below_s)), {}};
  } else if constexpr (S.address == Address::clamp) {
    // Outside when u < 0 or s <= u; the negative index catches NaN and
    // magnitudes beyond 32 bits, for which both comparisons are false.
    const __m128 beyond = _mm_or_ps(_mm_cmplt_ps(u, _mm_setzero_ps()), _mm_cmple_ps(s, u));
    return {i, _mm_or_si128(_mm_castps_si128(beyond), i)};
  } else if constexpr (S.address == Address::edge || S.address == Address::mirrored) {
    // u lies in [0, s] (clamp_mirrored_repeat: or is NaN); u = s belongs to
    // the last texel (adding the all-ones mask subtracts 1).  Where the float
    // s cannot hold the extent m + 1 and rounds above it, trunc(s) - 1
    // passes m: the minimum with m keeps it on the last texel.  At s = 2^31
    // trunc(s) - 1 is 2^31 - 1, and a NaN u, counted as not below s, gives
    // -2^31 - 1 = 2^31 - 1 too, so the signed minimum serves every lane.
    // Where s = m + 1 (every extent up to 2^24) the minimum changes nothing.
    const __m128i at_or_beyond_s = _mm_castps_si128(_mm_cmpnlt_ps(u, s));
    return {simd::min_int(_mm_add_epi32(i, at_or_beyond_s), m), {}};
  } else {
    // u = s comes from a fraction that rounded up to 1.0: it wraps to texel 0.
    return {_mm_andnot_si128(_mm_castps_si128(_mm_cmpeq_ps(u, s)), i), {}};
  }
}

// Signed 32-bit coordinates `c` on axes whose last index is `m`.
template <Address A>
inline NearestIndex integer_index(__m128i c, __m128i m) {
  static_assert(A == Address::none || A == Address::clamp || A == Address::edge,
                "integer coordinates have clamp_none, clamp and clamp_edge only");
  if constexpr (A == Address::none) {
    return {c, {}};
  } else if constexpr (A == Address::clamp) {
    // Outside when c < 0 (its own sign bit) or c > m.
    return {c, _mm_or_si128(c, _mm_cmpgt_epi32(c, m))};
  } else {
    return {simd::max_int(simd::min_int(c, m), _mm_setzero_si128()), {}};
  }
}

}  // namespace pikta::PIKTA_NS::sampling
