// Float to integer conversions and rounding to integral floats.
//
// SSE4.1 and AVX round with roundps, independent of the rounding mode.  SSE2
// has no rounding instruction and goes through 32-bit integer conversion,
// which is exact for magnitudes below 2^31; values of magnitude 2^31 or more,
// infinities and NaN pass through floor unchanged, as they are already
// integral (or NaN), so that every variant gives the same floor for every
// float.
#pragma once

#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

// Truncation toward zero; NaN, infinities and values outside the signed
// 32-bit range give INT32_MIN.
inline __m128i trunc_to_int(__m128 v) { return _mm_cvttps_epi32(v); }

// Conversion in the processor's current rounding mode.
inline __m128i round_to_int_current_mode(__m128 v) { return _mm_cvtps_epi32(v); }

inline __m128 to_float(__m128i v) { return _mm_cvtepi32_ps(v); }

// |v| < 2^31, false for NaN.
inline __m128 below_2_pow_31(__m128 v) {
  const __m128 magnitude = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
  return _mm_cmplt_ps(magnitude, _mm_set1_ps(2147483648.0f));
}

// Exact floor: floor(+-inf) = +-inf, floor(NaN) = NaN, floor(-0.0) = -0.0.
inline __m128 floor(__m128 v) {
  if constexpr (kHasSse41) {
    return _mm_round_ps(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  } else {
    const __m128 truncated = to_float(trunc_to_int(v));
    // One less where truncation rounded up (negative non-integral values).
    const __m128 fix = _mm_and_ps(_mm_cmplt_ps(v, truncated), _mm_set1_ps(1.0f));
    const __m128 floored = _mm_sub_ps(truncated, fix);
    // Keep the sign of a zero result of a negative input (-0.5 floors to -1,
    // but -0.0 must stay -0.0): truncation of -0.0 gives +0.0.
    const __m128 sign = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN)));
    const __m128 small = _mm_or_ps(floored, _mm_and_ps(sign, _mm_cmpeq_ps(floored, _mm_setzero_ps())));
    const __m128 in_range = below_2_pow_31(v);
    return _mm_or_ps(_mm_and_ps(in_range, small), _mm_andnot_ps(in_range, v));
  }
}

// Round to the nearest integral float, halves to even.  SSE2 converts in the
// current rounding mode, which the host keeps at round to nearest even; exact
// for magnitudes below 2^31, the range within which callers use it.
inline __m128 rint(__m128 v) {
  if constexpr (kHasSse41) {
    return _mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  } else {
    return to_float(round_to_int_current_mode(v));
  }
}

}  // namespace pikta::PIKTA_NS::simd
