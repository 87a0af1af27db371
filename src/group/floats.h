// The arithmetic of a group of four pixels on all sixteen of its floats at
// once, in the group's own layout (simd/group.h): a `pikta_float16` is held in
// two 256-bit vectors in AVX and four 128-bit vectors in the SSE builds, and
// every operation here is one instruction per register.
//
// Both layouts compute the same operation on the same operands for every
// channel of every pixel; only the place of each float differs, so the two
// layouts of a read give the same bits.
#pragma once

#include <pikta/pikta.h>

#include "simd/group.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

using simd::Layout;

// Lane p of `v` (a value per pixel) in the four floats of pixel p.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 per_pixel(__m128 v) {
  using Float4 = float __attribute__((ext_vector_type(4)));
  const Float4 f = v;
  if constexpr (L == Layout::untransposed && kHasAvx) {
    // Both halves hold v; one lane permute per 256-bit vector spreads lanes
    // 0 and 1, then 2 and 3.  The selectors are hidden from the optimiser,
    // which would otherwise split the permutes into four shuffles and two
    // inserts.
    using Float8 = float __attribute__((ext_vector_type(8)));
    __m256i first_two = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    __m256i last_two = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
#if defined(__AVX__)
    __asm__("" : "+x"(first_two), "+x"(last_two));
#endif
    const __m256 both = simd::join_halves(v, v);
    const Float8 low = _mm256_permutevar_ps(both, first_two);
    const Float8 high = _mm256_permutevar_ps(both, last_two);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  } else if constexpr (L == Layout::untransposed) {
    return __builtin_shufflevector(f, f, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  } else {
    return __builtin_shufflevector(f, f, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
  }
}

// Lane c of `v` (a value per channel R, G, B, A) in the four floats of
// channel c.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 per_channel(__m128 v) {
  constexpr Layout other = L == Layout::untransposed ? Layout::transposed : Layout::untransposed;
  return per_pixel<other>(v);
}

// What a rearrangement keeps small where AVX gives it a choice: its latency
// (a read that rearranges at the end of a long chain of dependent steps) or
// its count of operations (a short read, whose calls overlap).
enum class Rearrangement { short_latency, few_operations };

// A group computed in layout `From`, in layout `To`: as it is, or
// transposed.  A computation done in one layout and then rearranged gives the
// same bits as the same computation done in the other.
template <Layout From, Layout To, Rearrangement R = Rearrangement::short_latency>
PIKTA_ALWAYS_INLINE pikta_float16 rearranged(pikta_float16 v) {
  if constexpr (From == To) {
    return v;
  } else if constexpr (kHasAvx && R == Rearrangement::few_operations) {
    // The 4 x 4 transpose on the two 256-bit halves (a = quarters 0 and 1,
    // b = quarters 2 and 3): interleavings within 128-bit lanes and
    // exchanges of lanes, eight operations.
    using Float8 = float __attribute__((ext_vector_type(8)));
    const __m256 a = Float8(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 b = Float8(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15));
    const __m256 low = _mm256_unpacklo_ps(a, b), high = _mm256_unpackhi_ps(a, b);
    const __m256 first = _mm256_permute2f128_ps(low, high, 0x20);
    const __m256 second = _mm256_permute2f128_ps(low, high, 0x31);
    const __m256 even = _mm256_unpacklo_ps(first, second), odd = _mm256_unpackhi_ps(first, second);
    const Float8 q01 = _mm256_permute2f128_ps(even, odd, 0x20);
    const Float8 q23 = _mm256_permute2f128_ps(even, odd, 0x31);
    return __builtin_shufflevector(q01, q23, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  } else {
    // The 4 x 4 transpose of the quarters: eight two-source shuffles (in AVX
    // with the halves split and joined around them, twelve operations, but
    // two levels fewer of lane exchanges).
    return simd::group_of_pixels<Layout::transposed>(simd::quarter<0>(v), simd::quarter<1>(v),
                                                     simd::quarter<2>(v), simd::quarter<3>(v));
  }
}

// p + w (q - p): the difference, the product with the weight, the sum, each
// rounded to single precision and never fused.
PIKTA_ALWAYS_INLINE pikta_float16 lerp(pikta_float16 p, pikta_float16 q, pikta_float16 w) {
  return p + w * (q - p);
}

// max(a, b) as maxps forms it: a where a > b, else b.
PIKTA_ALWAYS_INLINE pikta_float16 maximum(pikta_float16 a, pikta_float16 b) {
  if constexpr (kHasAvx) {
    using Float8 = float __attribute__((ext_vector_type(8)));
    const Float8 low = _mm256_max_ps(__m256(__builtin_shufflevector(a, a, 0, 1, 2, 3, 4, 5, 6, 7)),
                                     __m256(__builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7)));
    const Float8 high =
        _mm256_max_ps(__m256(__builtin_shufflevector(a, a, 8, 9, 10, 11, 12, 13, 14, 15)),
                      __m256(__builtin_shufflevector(b, b, 8, 9, 10, 11, 12, 13, 14, 15)));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  } else {
    return simd::join_quarters(_mm_max_ps(simd::quarter<0>(a), simd::quarter<0>(b)),
                               _mm_max_ps(simd::quarter<1>(a), simd::quarter<1>(b)),
                               _mm_max_ps(simd::quarter<2>(a), simd::quarter<2>(b)),
                               _mm_max_ps(simd::quarter<3>(a), simd::quarter<3>(b)));
  }
}

}  // namespace pikta::PIKTA_NS::group
