// The float-coordinate, float-result single read of any sampler on a 2D or 3D
// image: the nearest core or the linear core, as the filter says.
#pragma once

#include "single/linear.h"
#include "single/nearest.h"

namespace pikta::PIKTA_NS::single {

template <Sampler S, ImageKind K>
PIKTA_ALWAYS_INLINE __m128 read_ff(const ImageDescriptor* desc, __m128 coord) {
  static_assert(K != ImageKind::array, "array images read their layer apart");
  if constexpr (S.linear) {
    constexpr auto kind = K == ImageKind::image3d ? linear::Kind::image3d : linear::Kind::image2d;
    return linear::read<S, kind>(desc, coord);
  } else {
    return read_nearest<S, K, Result::f>(desc, coord);
  }
}

}  // namespace pikta::PIKTA_NS::single
