// The four-pixel reads of 3D images: sixteen floats for four coordinate
// triples, in the layout of the caller's table.
#pragma once

#include <pikta/pikta.h>

#include "simd/group.h"
#include "single/read_ff.h"

namespace pikta::PIKTA_NS::batch3d {

using sampler::Sampler;
using simd::Layout;

// Pixel k is the sample of sampler S at (x_k, y_k, z_k).
template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4(const ImageDescriptor* desc, __m128 x, __m128 y, __m128 z) {
  const simd::LaneCoords c = simd::lane_coords(x, y, z);
  constexpr auto kind = single::ImageKind::image3d;
  return simd::group_of_pixels<L>(
      single::read_ff<S, kind>(desc, c.lane[0]), single::read_ff<S, kind>(desc, c.lane[1]),
      single::read_ff<S, kind>(desc, c.lane[2]), single::read_ff<S, kind>(desc, c.lane[3]));
}

}  // namespace pikta::PIKTA_NS::batch3d
