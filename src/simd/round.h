// Float to integer conversions and rounding to integral floats.
//
// SSE4.1 and AVX round with roundps, independent of the rounding mode.  SSE2
// has no rounding instruction and goes through 32-bit integer conversion,
// which is exact for magnitudes below 2^31; values of magnitude 2^31 or more,
// infinities and NaN pass through floor unchanged, as they are already
// integral (or NaN), so that every variant gives the same floor for every
// float.
#pragma once

#include "simd/minmax.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

// Truncation toward zero; NaN, infinities and values outside the signed
// 32-bit range give INT32_MIN.
inline __m128i trunc_to_int(__m128 v) { return _mm_cvttps_epi32(v); }

// Conversion in the processor's current rounding mode.
inline __m128i round_to_int_current_mode(__m128 v) { return _mm_cvtps_epi32(v); }

inline __m128 to_float(__m128i v) { return _mm_cvtepi32_ps(v); }

// floor(v) together with its conversion to an integer, trunc_to_int(floor(v)).
struct Floored {
  __m128 value;
  __m128i index;
};

// The inputs a floor is formed for, so that the SSE2 form can leave out what
// they never need:
//   any:            every float;
//   not_minus_zero: every float but -0.0 (which would give +0.0): the sign of
//                   a zero result is not restored;
//   above_minus_1:  v > -1 (but not -0.0) and NaN: no pass-through either;
//                   above 2^31 (and for +inf and NaN) the truncation gives
//                   -2^31 and v - 1 is v itself, so max(floor, v - 1)
//                   restores v there and changes nothing below (v - 1 rounds
//                   to at most floor(v)).
enum class FloorInputs { any, not_minus_zero, above_minus_1 };

// SSE4.1 and AVX: roundps, then the truncating conversion.  SSE2: the
// truncation n, converted back, is one too high where v is negative and not
// integral.  n is INT32_MIN exactly for the values that pass through
// unchanged (|v| >= 2^31, infinities, NaN; and -2^31, its own floor), and the
// index of every one of them is n itself, so the index is n, minus 1 where
// truncation rounded up and v does not pass through: no second conversion.
template <FloorInputs inputs = FloorInputs::any>
inline Floored floor_with_index(__m128 v) {
  if constexpr (kHasSse41) {
    const __m128 floored = _mm_round_ps(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    return {floored, trunc_to_int(floored)};
  } else {
    const __m128i n = trunc_to_int(v);
    __m128 truncated = to_float(n);
    if constexpr (inputs == FloorInputs::any) {
      // The truncation takes the sign of v, so that -0.0 stays -0.0; the
      // values in (-1, 0) still give -0.0 - 1.0 = -1.0.
      truncated = _mm_or_ps(truncated, _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN))));
    }
    const __m128 rounded_up = _mm_cmplt_ps(v, truncated);
    const __m128 floored = _mm_sub_ps(truncated, _mm_and_ps(rounded_up, _mm_set1_ps(1.0f)));
    if constexpr (inputs == FloorInputs::above_minus_1) {
      const __m128 restored = simd::max(floored, _mm_sub_ps(v, _mm_set1_ps(1.0f)));
      return {restored, _mm_add_epi32(n, _mm_castps_si128(rounded_up))};
    } else {
      const __m128i passes = _mm_cmpeq_epi32(n, _mm_set1_epi32(INT32_MIN));
      const __m128i fix = _mm_andnot_si128(passes, _mm_castps_si128(rounded_up));
      const __m128 pass = _mm_castsi128_ps(passes);
      return {_mm_or_ps(_mm_and_ps(pass, v), _mm_andnot_ps(pass, floored)), _mm_add_epi32(n, fix)};
    }
  }
}

// Exact floor: floor(+-inf) = +-inf, floor(NaN) = NaN, floor(-0.0) = -0.0.
inline __m128 floor(__m128 v) { return floor_with_index(v).value; }

// Round to the nearest integral float, halves to even.  SSE2 converts in the
// current rounding mode, which the host keeps at round to nearest even, and
// back; as with floor, values of magnitude 2^31 or more, infinities and NaN
// (for which the conversion gives INT32_MIN) pass through unchanged, as they
// are already integral (or NaN), so that every variant gives the same result
// for every float.
inline __m128 rint(__m128 v) {
  if constexpr (kHasSse41) {
    return _mm_round_ps(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  } else {
    const __m128i n = round_to_int_current_mode(v);
    const __m128 passes = _mm_castsi128_ps(_mm_cmpeq_epi32(n, _mm_set1_epi32(INT32_MIN)));
    return select(passes, v, to_float(n));
  }
}

}  // namespace pikta::PIKTA_NS::simd
