// The eight-pixel reads of 2D images: two four-pixel reads, pixels 0 to 3
// and 4 to 7, stored together once both are known.
#pragma once

#include <pikta/pikta.h>

#include <cstring>

#include "batch2d/read4.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::batch2d {

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float32 read8(const ImageDescriptor* desc, pikta_float8 x,
                                        pikta_float8 y) {
  const pikta_float16 first = read4<S, L>(desc, simd::low_half(x), simd::low_half(y));
  const pikta_float16 second = read4<S, L>(desc, simd::high_half(x), simd::high_half(y));
  pikta_float32 result;
  if constexpr (L == Layout::untransposed) {
    // Pixel k at floats 4k to 4k + 3.
    std::memcpy(result.v, &first, sizeof first);
    std::memcpy(result.v + 16, &second, sizeof second);
  } else {
    // Channel c of pixels 0 to 7 at floats 8c to 8c + 7.
    const __m128 quarters[2][4] = {{simd::quarter<0>(first), simd::quarter<1>(first),
                                    simd::quarter<2>(first), simd::quarter<3>(first)},
                                   {simd::quarter<0>(second), simd::quarter<1>(second),
                                    simd::quarter<2>(second), simd::quarter<3>(second)}};
    for (int c = 0; c < 4; ++c) {
      std::memcpy(result.v + 8 * c, &quarters[0][c], 16);
      std::memcpy(result.v + 8 * c + 4, &quarters[1][c], 16);
    }
  }
  return result;
}

}  // namespace pikta::PIKTA_NS::batch2d
