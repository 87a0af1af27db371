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
  // once at the end.
  constexpr Layout P = Layout::untransposed;
  const group::GroupScale k = group::GroupScale::from<P>(desc);
  if constexpr (S.address == Address::clamp) {
    const unsigned border =
        simd::sign_mask(_mm_or_si128(_mm_or_si128(ix.outside, iy.outside), iz.outside));
    if (border != 0) {
      return group::rearranged<P, L>(
          group::texels_to_float<P>(group::load_texels_inside(base, at, border), k));
    }
  }
  return group::rearranged<P, L>(group::texels_to_float<P>(group::load_texels(base, at), k));
}

// The cell of a pixel: the offset of its first corner (the first index on
// every axis) and, per axis, the distance from a first to a second index.
struct PixelCell {
  std::uintptr_t first;
  std::uintptr_t step[3];

  // The offset of the corner with the second index on the axes set in `mask`.
  PIKTA_ALWAYS_INLINE std::uintptr_t corner(unsigned mask) const {
    std::uintptr_t at = first;
    for (int axis = 0; axis < 3; ++axis) {
      if ((mask >> axis) & 1u) at += step[axis];
    }
    return at;
  }
};

// The first and second index of an axis as lane offsets.
struct AxisOffsets {
  group::LaneOffsets first;
  group::LaneOffsets step;
};

template <int k>
PIKTA_ALWAYS_INLINE PixelCell pixel_cell(const group::LaneOffsets& first, const AxisOffsets& x,
                                         const AxisOffsets& y, const AxisOffsets& z) {
  return {group::lane<k>(first),
          {group::lane<k>(x.step), group::lane<k>(y.step), group::lane<k>(z.step)}};
}

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4_trilinear(const ImageDescriptor* desc, __m128 x, __m128 y,
                                                  __m128 z) {
  using sampling::Selection;
  const Selection sx = group::linear_axis<S>(x, group::axis_bounds<0>(desc));
  const Selection sy = group::linear_axis<S>(y, group::axis_bounds<1>(desc));
  const Selection sz = group::linear_axis<S>(z, group::axis_bounds<2>(desc));

  auto axis_offsets = [](const group::LaneOffsets& first, const group::LaneOffsets& second) {
    return AxisOffsets{first, second - first};
  };
  const AxisOffsets ox =
      axis_offsets(group::column_offsets(sx.first), group::column_offsets(sx.second));
  const AxisOffsets oy = axis_offsets(group::pitch_offsets(sy.first, desc->row_pitch),
                                      group::pitch_offsets(sy.second, desc->row_pitch));
  const AxisOffsets oz = axis_offsets(group::pitch_offsets(sz.first, desc->slice_pitch),
                                      group::pitch_offsets(sz.second, desc->slice_pitch));
  const group::LaneOffsets first = ox.first + oy.first + oz.first;
  const PixelCell cells[4] = {pixel_cell<0>(first, ox, oy, oz), pixel_cell<1>(first, ox, oy, oz),
                              pixel_cell<2>(first, ox, oy, oz), pixel_cell<3>(first, ox, oy, oz)};

  // The cell is interpolated pixel-major in either layout (the texels then
  // convert by sign extension and the result is rearranged once at the end).
  constexpr Layout P = Layout::untransposed;
  const std::uintptr_t base = group::image_base(desc);
  const group::GroupScale k = group::GroupScale::from<P>(desc);
  // The corner with the second index on the axes set in `mask`, converted;
  // `guarded`: the lanes whose index of this corner is outside (negative) on
  // any axis load nothing and read as the border colour.
  auto corner = [&](unsigned mask, auto guarded) __attribute__((always_inline)) {
    unsigned border = 0;
    if constexpr (decltype(guarded)::value) {
      const __m128i ix = (mask & 1u) ? sx.second : sx.first;
      const __m128i iy = (mask & 2u) ? sy.second : sy.first;
      const __m128i iz = (mask & 4u) ? sz.second : sz.first;
      border = simd::sign_mask(_mm_or_si128(_mm_or_si128(ix, iy), iz));
    }
    group::Texels t;
    for (int p = 0; p < 4; ++p) {
      const auto* at = reinterpret_cast<const void*>(base + cells[p].corner(mask));
      t.word[p] = ((border >> p) & 1u) ? 0 : simd::load_pixel(at);
    }
    return group::texels_to_float<P>(t, k);
  };
  const pikta_float16 ax = group::per_pixel<P>(sx.weight);
  const pikta_float16 ay = group::per_pixel<P>(sy.weight);
  const pikta_float16 az = group::per_pixel<P>(sz.weight);
  auto cell = [&](auto guarded) __attribute__((always_inline)) {
    using group::lerp;
    const pikta_float16 x00 = lerp(corner(0b000, guarded), corner(0b001, guarded), ax);
    const pikta_float16 x10 = lerp(corner(0b010, guarded), corner(0b011, guarded), ax);
    const pikta_float16 x01 = lerp(corner(0b100, guarded), corner(0b101, guarded), ax);
    const pikta_float16 x11 = lerp(corner(0b110, guarded), corner(0b111, guarded), ax);
    const pikta_float16 y0 = lerp(x00, x10, ay);
    const pikta_float16 y1 = lerp(x01, x11, ay);
    return group::rearranged<P, L>(lerp(y0, y1, az));
  };
  if constexpr (S.address == Address::clamp) {
    // Cells wholly inside take the loads without guards, with the same values.
    const __m128i any = _mm_or_si128(_mm_or_si128(sx.first, sx.second),
                                     _mm_or_si128(_mm_or_si128(sy.first, sy.second),
                                                  _mm_or_si128(sz.first, sz.second)));
    if (simd::sign_mask(any) != 0) return cell(std::true_type{});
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
