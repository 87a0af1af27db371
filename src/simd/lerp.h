// Linear interpolation, as every filtered read forms it.
#pragma once

#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

// p + w (q - p): the difference first, then the product with the weight, then
// the sum, each rounded to single precision and never fused.
inline __m128 lerp(__m128 p, __m128 q, __m128 w) {
  return _mm_add_ps(p, _mm_mul_ps(w, _mm_sub_ps(q, p)));
}

// AVX: the same in each lane of two halves at once.
inline __m256 lerp(__m256 p, __m256 q, __m256 w) {
  return _mm256_add_ps(p, _mm256_mul_ps(w, _mm256_sub_ps(q, p)));
}

}  // namespace pikta::PIKTA_NS::simd
