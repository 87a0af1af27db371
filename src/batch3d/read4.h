// The four-pixel reads of 3D images: sixteen floats for four coordinate
// triples, in the layout of the caller's table.
//
// Each axis of the four pixels is selected at once in one vector (group/
// select.h), the texel offsets are formed in vectors (group/offsets.h), and
// the texels of the four pixels are converted together (group/texels.h).
//   Nearest: one texel per pixel; clamp takes one branch, on the border mask
//   of the four lanes, to loads that skip the lanes outside the image.
//   Trilinear: every corner of every pixel's cell is loaded (32 loads, a
//   texel loaded more than once where indices coincide) and every step of
//   the interpolation is taken, x, then y, then z, also along an axis whose
//   two indices coincide, which then returns its first operand exactly.
//   clamp skips the load of each corner that lies outside, which reads as
//   the border colour (a group whose cells all lie inside loads without
//   that test).
// No pixel's value depends on another pixel's coordinates.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <type_traits>

#include "group/cells.h"
#include "group/floats.h"
#include "group/offsets.h"
#include "group/select.h"
#include "group/texels.h"
#include "simd/group.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::batch3d {

using sampler::Address;
using sampler::Sampler;
using simd::Layout;

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4_nearest(const ImageDescriptor* desc, __m128 x, __m128 y,
                                                __m128 z) {
  const sampling::NearestIndex ix = group::nearest_axis<S>(x, group::axis_bounds<0>(desc));
  const sampling::NearestIndex iy = group::nearest_axis<S>(y, group::axis_bounds<1>(desc));
  const sampling::NearestIndex iz = group::nearest_axis<S>(z, group::axis_bounds<2>(desc));
  const group::LaneOffsets at = group::texel_offsets(desc, ix.index, iy.index, iz.index);
  const std::uintptr_t base = group::image_base(desc);
  // Converted pixel-major in either layout (by sign extension), rearranged
  // once at the end, in the fewest operations: the read is short and its
  // calls overlap.
  constexpr Layout P = Layout::untransposed;
  constexpr group::Rearrangement kFew = group::Rearrangement::few_operations;
  const group::GroupScale k = group::GroupScale::from<P>(desc);
  if constexpr (S.address == Address::clamp) {
    const unsigned border =
        simd::sign_mask(_mm_or_si128(_mm_or_si128(ix.outside, iy.outside), iz.outside));
    if (border != 0) {
      return group::rearranged<P, L, kFew>(
          group::to_float<P>(group::gathered_channels<P, true>(base, at, border), k));
    }
  }
  return group::rearranged<P, L, kFew>(
      group::to_float<P>(group::gathered_channels<P>(base, at), k));
}

// The linear selection of axis `a`, with the indices as addressed.
template <Sampler S, int a>
PIKTA_ALWAYS_INLINE sampling::Selection addressed_axis(const ImageDescriptor* desc, __m128 c) {
  const group::AxisBounds b = group::axis_bounds<a>(desc);
  return group::addressed<S>(group::linear_axis<S>(c, b), b);
}

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4_trilinear(const ImageDescriptor* desc, __m128 x, __m128 y,
                                                  __m128 z) {
  // No path is chosen by the indices here (clamp's test of indices outside
  // sees no bound), so the read takes them as addressed.
  const sampling::Selection axis[3] = {addressed_axis<S, 0>(desc, x), addressed_axis<S, 1>(desc, y),
                                       addressed_axis<S, 2>(desc, z)};
  const group::GroupCells<3> cells = group::group_cells(desc, axis);
  // The cell is interpolated pixel-major in either layout (the texels then
  // convert by sign extension) and rearranged once at the end.
  constexpr Layout P = Layout::untransposed;
  const std::uintptr_t base = group::image_base(desc);
  const group::GroupScale k = group::GroupScale::from<P>(desc);
  const pikta_float16 ax = group::per_pixel<P>(axis[0].weight);
  const pikta_float16 ay = group::per_pixel<P>(axis[1].weight);
  const pikta_float16 az = group::per_pixel<P>(axis[2].weight);
  auto cell = [&](auto guarded) __attribute__((always_inline)) {
    constexpr bool g = decltype(guarded)::value;
    auto corner = [&](unsigned mask) __attribute__((always_inline)) {
      return group::to_float<P>(group::corner_channels<P, g>(base, cells, axis, mask), k);
    };
    using group::lerp;
    const pikta_float16 x00 = lerp(corner(0b000), corner(0b001), ax);
    const pikta_float16 x10 = lerp(corner(0b010), corner(0b011), ax);
    const pikta_float16 x01 = lerp(corner(0b100), corner(0b101), ax);
    const pikta_float16 x11 = lerp(corner(0b110), corner(0b111), ax);
    const pikta_float16 y0 = lerp(x00, x10, ay);
    const pikta_float16 y1 = lerp(x01, x11, ay);
    return group::rearranged<P, L>(lerp(y0, y1, az));
  };
  if constexpr (S.address == Address::clamp) {
    // Cells wholly inside take the loads without guards, with the same values.
    if (group::any_index_outside(axis)) return cell(std::true_type{});
  }
  return cell(std::false_type{});
}

// Pixel k is the sample of sampler S at (x_k, y_k, z_k).
template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4(const ImageDescriptor* desc, __m128 x, __m128 y, __m128 z) {
  if constexpr (S.linear) {
    return read4_trilinear<S, L>(desc, x, y, z);
  } else {
    return read4_nearest<S, L>(desc, x, y, z);
  }
}

}  // namespace pikta::PIKTA_NS::batch3d
