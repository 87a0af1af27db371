// Where a single, four- or eight-pixel write stores: the pixel that an integer
// coordinate names.
#pragma once

#include <pikta/pikta.h>

#include "simd/pixel_address.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::pixel {

// x in lane 0, y in lane 1 and, for three dimensions, z or the layer in lane
// 2.  The other lanes are never looked at.
template <int dimensions>
inline std::int8_t* coord_address(const ImageDescriptor* desc, __m128i coord) {
  static_assert(dimensions == 2 || dimensions == 3);
  if constexpr (dimensions == 2) {
    return simd::pixel_address(desc, simd::lane<0>(coord), simd::lane<1>(coord));
  } else {
    return simd::pixel_address(desc, simd::lane<0>(coord), simd::lane<1>(coord),
                               simd::lane<2>(coord));
  }
}

}  // namespace pikta::PIKTA_NS::pixel
