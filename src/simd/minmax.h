// Minimum, maximum and selection, with the operand order the library relies
// on.
//
// Float: min(a, b) is a when a < b, else b; max(a, b) is a when a > b, else b.
// So a NaN in either operand, or two zeros, give b: wherever a coordinate meets
// a bound the coordinate is `a`, and a NaN coordinate yields the bound.  This
// is exactly what minps and maxps do.
#pragma once

#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

inline __m128 min(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
inline __m128 max(__m128 a, __m128 b) { return _mm_max_ps(a, b); }

// Lanes of `if_true` where `mask` is all ones, else of `if_false`.
inline __m128i select(__m128i mask, __m128i if_true, __m128i if_false) {
  if constexpr (kHasSse41) {
    return _mm_blendv_epi8(if_false, if_true, mask);
  } else {
    return _mm_or_si128(_mm_and_si128(mask, if_true), _mm_andnot_si128(mask, if_false));
  }
}

inline __m128 select(__m128 mask, __m128 if_true, __m128 if_false) {
  if constexpr (kHasSse41) {
    return _mm_blendv_ps(if_false, if_true, mask);
  } else {
    return _mm_or_ps(_mm_and_ps(mask, if_true), _mm_andnot_ps(mask, if_false));
  }
}

// Signed 32-bit minimum and maximum; SSE2 forms them by compare masks.
inline __m128i min_int(__m128i a, __m128i b) {
  if constexpr (kHasSse41) {
    return _mm_min_epi32(a, b);
  } else {
    return select(_mm_cmplt_epi32(a, b), a, b);
  }
}

inline __m128i max_int(__m128i a, __m128i b) {
  if constexpr (kHasSse41) {
    return _mm_max_epi32(a, b);
  } else {
    return select(_mm_cmpgt_epi32(a, b), a, b);
  }
}

// Unsigned 32-bit minimum.  SSE2 has no unsigned comparison: flipping the
// top bit of both operands orders them as unsigned for the signed one.
inline __m128i min_unsigned(__m128i a, __m128i b) {
  if constexpr (kHasSse41) {
    return _mm_min_epu32(a, b);
  } else {
    const __m128i top = _mm_set1_epi32(INT32_MIN);
    const __m128i a_above = _mm_cmpgt_epi32(_mm_xor_si128(a, top), _mm_xor_si128(b, top));
    return select(a_above, b, a);
  }
}

// The unsigned minimum of each lane and 0x7FFFFFFF: lanes with the top bit
// set become 0x7FFFFFFF.  SSE2 has no unsigned minimum; there the top bit,
// spread over the lane, is shifted down into the lower 31 bits (or) and then
// shifted up to clear the top bit itself (exclusive or).
inline __m128i min_unsigned_with_int_max(__m128i v) {
  if constexpr (kHasSse41) {
    return _mm_min_epu32(v, _mm_set1_epi32(0x7FFFFFFF));
  } else {
    const __m128i top = _mm_srai_epi32(v, 31);
    return _mm_xor_si128(_mm_or_si128(v, _mm_srli_epi32(top, 1)), _mm_slli_epi32(top, 31));
  }
}

// Absolute value of floats: the sign bit cleared.
inline __m128 abs(__m128 v) {
  return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

}  // namespace pikta::PIKTA_NS::simd
