// Groups of four adjacent pixels of a row, converted and stored together by
// the four- and eight-pixel writes and by the array writes.
#pragma once

#include <pikta/pikta.h>

#include "pixel/channels.h"
#include "simd/group.h"

namespace pikta::PIKTA_NS::pixel {

using simd::Layout;

// The conversion of one group of four pixels in `layout`, with its constants
// loaded once per call.
template <Layout layout>
struct GroupConversion {
  WriteScale scale;
  __m128i byte_mask;  // channel-major narrowing only

  static GroupConversion from(const void* write_constants) {
    GroupConversion conversion{WriteScale::from(write_constants), _mm_setzero_si128()};
    if constexpr (layout == Layout::transposed)
      conversion.byte_mask = simd::load_entry_int(write_constants, PIKTA_WC_BYTE_MASK);
    return conversion;
  }

  // Four colour vectors of the layout to the sixteen bytes of the four pixels,
  // in memory order.
  __m128i operator()(__m128 v0, __m128 v1, __m128 v2, __m128 v3) const {
    if constexpr (layout == Layout::untransposed) {
      return pixels_to_bytes<kGroupClampOrder>(v0, v1, v2, v3, scale);
    } else {
      return channels_to_bytes<kGroupClampOrder>(v0, v1, v2, v3, scale, byte_mask);
    }
  }
};

}  // namespace pikta::PIKTA_NS::pixel
