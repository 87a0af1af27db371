// The eight-pixel reads of 2D images: two four-pixel reads, pixels 0 to 3
// and 4 to 7, stored together once both are known.
#pragma once

#include <pikta/pikta.h>

#include "batch2d/read4.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::batch2d {

// The two groups at `out`: pixel-major, pixel k at floats 4k to 4k + 3; or
// channel-major, channel c of pixels 0 to 7 at floats 8c to 8c + 7.
template <Layout L>
PIKTA_ALWAYS_INLINE void store_groups(float* out, pikta_float16 first, pikta_float16 second) {
  if constexpr (L == Layout::untransposed) {
    __builtin_memcpy(out, &first, sizeof first);
    __builtin_memcpy(out + 16, &second, sizeof second);
  } else {
    const __m128 a[4] = {simd::quarter<0>(first), simd::quarter<1>(first),
                         simd::quarter<2>(first), simd::quarter<3>(first)};
    const __m128 b[4] = {simd::quarter<0>(second), simd::quarter<1>(second),
                         simd::quarter<2>(second), simd::quarter<3>(second)};
    for (int c = 0; c < 4; ++c) {
      if constexpr (kHasAvx) {
        _mm256_storeu_ps(out + 8 * c, simd::join_halves(a[c], b[c]));
      } else {
        _mm_storeu_ps(out + 8 * c, a[c]);
        _mm_storeu_ps(out + 8 * c + 4, b[c]);
      }
    }
  }
}

// The result travels through the caller's buffer, which the result type
// declares 32-byte aligned.  The stores assume no alignment at all (the
// pointer is hidden from the optimiser), so that a 16-byte aligned buffer
// works as well; on aligned buffers unaligned stores cost nothing more.
template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float32 read8(const ImageDescriptor* desc, pikta_float8 x,
                                        pikta_float8 y) {
  const pikta_float16 first = read4<S, L>(desc, simd::low_half(x), simd::low_half(y));
  const pikta_float16 second = read4<S, L>(desc, simd::high_half(x), simd::high_half(y));
  pikta_float32 result;
  float* out = result.v;
  __asm__("" : "+r"(out));
  store_groups<L>(out, first, second);
  return result;
}

}  // namespace pikta::PIKTA_NS::batch2d
