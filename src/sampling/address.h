// The address-mode transforms, shared by every nearest and linear read: a
// coordinate lane c becomes u, the position in texel units, on every lane at
// once (lanes an image kind does not use are computed and ignored).
//
// Wherever a coordinate meets a bound, the coordinate is the first operand of
// the minimum or maximum, so a NaN coordinate yields the bound.  The order of
// the rounded operations is part of the result and is kept exactly.
#pragma once

#include "sampling/sampler.h"
#include "simd/minmax.h"
#include "simd/round.h"

namespace pikta::PIKTA_NS::sampling {

using sampler::Address;
using sampler::Sampler;

// u for coordinates `c` and extents `s` (the `size` vector).
template <Sampler S>
inline __m128 transform(__m128 c, __m128 s) {
  const __m128 one = _mm_set1_ps(1.0f);
  if constexpr (S.address == Address::none || S.address == Address::clamp) {
    return S.normalized ? _mm_mul_ps(c, s) : c;
  } else if constexpr (S.address == Address::edge) {
    return S.normalized ? _mm_mul_ps(simd::max(simd::min(c, one), _mm_setzero_ps()), s)
                        : simd::max(simd::min(c, s), _mm_setzero_ps());
  } else if constexpr (S.address == Address::repeat) {
    static_assert(S.normalized, "clamp_repeat needs normalized coordinates");
    // u is only ever taken as u - 0.5, truncated or compared with s, so the
    // sign of a zero u does not matter, and floor(-0.0) may give +0.0.
    const __m128 f = simd::floor_with_index<simd::FloorInputs::not_minus_zero>(c).value;
    return _mm_mul_ps(_mm_sub_ps(c, f), s);
  } else {
    static_assert(S.normalized, "clamp_mirrored_repeat needs normalized coordinates");
    const __m128 r = simd::rint(_mm_mul_ps(c, _mm_set1_ps(0.5f)));
    return _mm_mul_ps(simd::abs(_mm_sub_ps(c, _mm_add_ps(r, r))), s);
  }
}

}  // namespace pikta::PIKTA_NS::sampling
