// The sixteen floats of a group of four pixels, as the four-pixel reads
// return them and the run reads store them.
//
// A group travels as one `pikta_float16`: four xmm registers in the SSE
// builds, two ymm registers in AVX.  Its layout is pixel-major (quarter k is
// pixel k as R, G, B, A) or channel-major (quarter c is channel c, lane k for
// pixel k).
#pragma once

#include <immintrin.h>
#include <pikta/pikta.h>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::simd {

// How a batch of colours is laid out: pixel-major (one vector of R, G, B, A
// per pixel) or channel-major (one vector per channel, lane k for pixel k).
enum class Layout { untransposed, transposed };

// The four quarters joined, quarter 0 lowest.
PIKTA_ALWAYS_INLINE pikta_float16 join_quarters(__m128 q0, __m128 q1, __m128 q2, __m128 q3) {
  using Float4 = float __attribute__((ext_vector_type(4)));
  using Float8 = float __attribute__((ext_vector_type(8)));
  const Float8 low = __builtin_shufflevector(Float4(q0), Float4(q1), 0, 1, 2, 3, 4, 5, 6, 7);
  const Float8 high = __builtin_shufflevector(Float4(q2), Float4(q3), 0, 1, 2, 3, 4, 5, 6, 7);
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// Quarter q (floats 4q to 4q + 3) of a group.
template <int q>
PIKTA_ALWAYS_INLINE __m128 quarter(pikta_float16 v) {
  static_assert(q >= 0 && q < 4, "a group has four quarters");
  return __m128(__builtin_shufflevector(v, v, 4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3));
}

// The group of four pixel vectors (R, G, B, A each) in `layout`.
template <Layout layout>
PIKTA_ALWAYS_INLINE pikta_float16 group_of_pixels(__m128 p0, __m128 p1, __m128 p2, __m128 p3) {
  if constexpr (layout == Layout::transposed) _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
  return join_quarters(p0, p1, p2, p3);
}

}  // namespace pikta::PIKTA_NS::simd
