// The cells of the four pixels of a linear group read, located once per
// pixel: the offset of the first corner (the first index on every axis) and,
// per axis, the distance from the first to the second index, formed as lane
// offsets (group/offsets.h) and taken out of the vectors once.  Each corner's
// texel is then one scalar add away, which is shorter than summing and
// extracting the lane offsets of every corner apart.  Every corner reaches
// the address of its own indices (modulo the address width).
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "group/offsets.h"
#include "group/texels.h"
#include "sampling/linear_selection.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

template <int N>
struct PixelCell {
  std::uintptr_t first;
  std::uintptr_t step[N];

  // The offset of the corner with the second index on the axes set in `mask`.
  PIKTA_ALWAYS_INLINE std::uintptr_t corner(unsigned mask) const {
    std::uintptr_t at = first;
    for (int a = 0; a < N; ++a) {
      if ((mask >> a) & 1u) at += step[a];
    }
    return at;
  }
};

template <int N>
struct GroupCells {
  PixelCell<N> pixel[4];
};

// The offsets of the indices `index` along axis `a`.
template <int a>
PIKTA_ALWAYS_INLINE LaneOffsets offsets_along(const ImageDescriptor* desc, __m128i index) {
  if constexpr (a == 0) {
    return column_offsets(index);
  } else {
    return pitch_offsets(index, a == 1 ? desc->row_pitch : desc->slice_pitch);
  }
}

template <int N, int a = 0>
PIKTA_ALWAYS_INLINE void locate_cells(const ImageDescriptor* desc,
                                      const sampling::Selection (&axis)[N], LaneOffsets& first,
                                      LaneOffsets (&step)[N]) {
  if constexpr (a < N) {
    const LaneOffsets here = offsets_along<a>(desc, axis[a].first);
    step[a] = offsets_along<a>(desc, axis[a].second) - here;
    first = a == 0 ? here : first + here;
    locate_cells<N, a + 1>(desc, axis, first, step);
  }
}

template <int k, int N>
PIKTA_ALWAYS_INLINE PixelCell<N> cell_of_lane(const LaneOffsets& first,
                                              const LaneOffsets (&step)[N]) {
  PixelCell<N> cell{lane<k>(first), {}};
  for (int a = 0; a < N; ++a) cell.step[a] = lane<k>(step[a]);
  return cell;
}

// The cells of the four pixels from the selection of each of N axes.
template <int N>
PIKTA_ALWAYS_INLINE GroupCells<N> group_cells(const ImageDescriptor* desc,
                                              const sampling::Selection (&axis)[N]) {
  LaneOffsets first, step[N];
  locate_cells<N>(desc, axis, first, step);
  return {{cell_of_lane<0>(first, step), cell_of_lane<1>(first, step), cell_of_lane<2>(first, step),
           cell_of_lane<3>(first, step)}};
}

// The channels of the texels of the corner with the second index on the axes
// set in `mask`, one per pixel.  `guarded` (clamp): a lane whose index of
// this corner is outside (negative) on any axis loads nothing and reads as
// four zero bytes.
template <Layout L, bool guarded, int N>
PIKTA_ALWAYS_INLINE Channels<L> corner_channels(std::uintptr_t base, const GroupCells<N>& cells,
                                                const sampling::Selection (&axis)[N],
                                                unsigned mask) {
  unsigned border = 0;
  if constexpr (guarded) {
    __m128i indices = _mm_setzero_si128();
    for (int a = 0; a < N; ++a) {
      indices = _mm_or_si128(indices, ((mask >> a) & 1u) ? axis[a].second : axis[a].first);
    }
    border = static_cast<unsigned>(simd::sign_mask(indices));
  }
  LaneAddresses at;
  for (int p = 0; p < 4; ++p) at.at[p] = base + cells.pixel[p].corner(mask);
  return lane_channels<L, guarded>(at, border);
}

// Whether any index of any axis is outside (clamp: negative after the fix-up).
template <int N>
PIKTA_ALWAYS_INLINE bool any_index_outside(const sampling::Selection (&axis)[N]) {
  __m128i any = _mm_setzero_si128();
  for (int a = 0; a < N; ++a) {
    any = _mm_or_si128(any, _mm_or_si128(axis[a].first, axis[a].second));
  }
  return simd::sign_mask(any) != 0;
}

}  // namespace pikta::PIKTA_NS::group
