// The four-pixel reads of 2D images: sixteen floats for four coordinate
// pairs, in the layout of the caller's table.  The eight-pixel reads and the
// run reads call them for the groups they do not compute themselves.
//
// Each call takes one path for its four lanes.  Nearest: the border path
// (clamp, a lane outside), the consecutive fast path (the four texels side by
// side in one row: one 16-byte load), the general path.  Bilinear: the border
// path (clamp, an index outside), then, when the lanes share their rows, the
// consecutive fast path or the pairs fast path, and the general path
// otherwise.  Every path but the pairs fast path gives each lane the single
// read's value; bilinear clamp also gives NaN for a lane with a NaN
// coordinate, whatever its other coordinate.
#pragma once

#include <pikta/pikta.h>

#include "batch2d/pairs.h"
#include "group/linear.h"
#include "group/offsets.h"
#include "group/rows.h"
#include "group/select.h"
#include "group/texels.h"
#include "sampling/sampler.h"
#include "simd/group.h"

namespace pikta::PIKTA_NS::batch2d {

using sampler::Address;

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE group::Channels<L> nearest_channels(const ImageDescriptor* desc, __m128 x,
                                                        __m128 y) {
  const sampling::NearestIndex ix = group::nearest_axis<S>(x, group::axis_bounds<0>(desc));
  const sampling::NearestIndex iy = group::nearest_axis<S>(y, group::axis_bounds<1>(desc));
  const std::uintptr_t base = group::image_base(desc);
  if constexpr (S.address == Address::clamp) {
    const unsigned border = simd::sign_mask(_mm_or_si128(ix.outside, iy.outside));
    if (border != 0) [[unlikely]] {
      return group::gathered_channels<L, true>(
          base, group::texel_offsets(desc, ix.index, iy.index), border);
    }
  }
  if (group::uniform(iy.index) && group::uniform(_mm_sub_epi32(ix.index, group::lane_numbers()))) {
    const __m128i index[2] = {ix.index, iy.index};
    return group::channels_of<L>(
        group::load_span(group::lane0_address<2>(desc, [&](int a) { return index[a]; })));
  }
  return group::gathered_channels<L>(base, group::texel_offsets(desc, ix.index, iy.index));
}

// A pixel-major group in layout L.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 in_layout(pikta_float16 v) {
  return group::rearranged<Layout::untransposed, L, group::Rearrangement::few_operations>(v);
}

// Every bilinear path but the pairs path computes pixel-major in either
// layout, where texels convert by sign extension and a consecutive row
// converts each of its texels once, and is rearranged once at the end; the
// pairs path computes in the layout itself.  The rows test and the
// consecutive test are one test each, of the differences of both indices:
// the rows test of the selected row indices, the column tests of the x
// indices as addressed (group/linear.h says why).
template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 bilinear(const ImageDescriptor* desc, __m128 x, __m128 y) {
  constexpr Layout P = Layout::untransposed;
  const __m128 coord[2] = {x, y};
  const group::LinearGroup<2, P> g = group::select_group<S, P>(desc, coord);
  if constexpr (S.address == Address::clamp) {
    if (group::any_outside(g)) [[unlikely]] {
      return in_layout<L>(group::texel_by_texel<true>(desc, g));
    }
  }
  if (simd::all_zero(group::row_differences(g))) {
    const group::ColumnSteps once =
        group::less_lane_numbers({g.axis[0].first, g.axis[0].second});
    if (simd::all_zero(group::differences(once))) {
      return in_layout<L>(group::consecutive<S>(desc, g));
    }
    if (in_pairs(once)) return pairs<S, L>(desc, g);
  }
  return in_layout<L>(group::texel_by_texel<false>(desc, g));
}

// Pixel k is the sample of sampler S at (x_k, y_k).
template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4(const ImageDescriptor* desc, __m128 x, __m128 y) {
  if constexpr (S.linear) {
    return bilinear<S, L>(desc, x, y);
  } else {
    return group::to_float<L>(nearest_channels<S, L>(desc, x, y),
                              group::GroupScale::from<L>(desc));
  }
}

}  // namespace pikta::PIKTA_NS::batch2d
