// The linear reads of a group of four pixels on an image of 2 or 3 axes: the
// texel selection of every axis for the four lanes at once, the decisions
// taken over the whole group, and the paths that every family shares:
//   - the general path: every texel of every lane by a load of its own;
//   - the border path (clamp, when any index of any lane is outside): the
//     same with the zero pixel, unread, for every texel outside;
//   - the consecutive fast path: lane k at column x0 + k of rows (and
//     slices) shared by all lanes, one 16-byte span per row and side.
// All three give each lane the value of its own coordinates: the texels
// converted first, interpolated along x, then y, then z.  Where a group skips
// an axis (every lane has one index on it) nothing of the second texels is
// read; where only some lanes do, the others still interpolate, and a lane
// with two equal texels gets its first one back exactly (p + w * 0 = p for a
// finite w, which the selection guarantees; no converted value is -0.0).
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <type_traits>

#include "group/cells.h"
#include "group/floats.h"
#include "group/offsets.h"
#include "group/rows.h"
#include "group/select.h"
#include "group/texels.h"
#include "simd/pixel_address.h"

namespace pikta::PIKTA_NS::group {

// The first and the second index of each lane along one axis.
struct IndexPair {
  __m128i first;
  __m128i second;
};

// The selection of a group, and which indices its decisions take.  The rows
// test takes the row indices as selected: within the limits a row index can
// lie outside (row -1 of a 1D image read with lane 1 = 0 and row_pitch 0),
// and its bound, row 0, would let lanes at y = 0 and y = 0.5 share rows that
// the rules give them apart.  Everything else takes the indices as
// addressed: the column tests and the skips fix how many texels a path
// loads and from where, which must stay inside the image for every input.
// Within the limits the addressed indices are the selected ones but for that
// row -1, the same memory as row 0: where its bound lets a group skip the
// rows' interpolation, that interpolation would have given row 0's value.
template <int N, Layout L>
struct LinearGroup {
  sampling::Selection axis[N];  // per axis: the weights and the indices as addressed
  IndexPair selected[N];        // per axis: the indices as the rules select them
  unsigned skipped;             // bit a: every lane has one index on axis a
};

template <Sampler S, int N, Layout L, int a = 0>
PIKTA_ALWAYS_INLINE void select_axes(const ImageDescriptor* desc, const __m128 (&coord)[N],
                                     LinearGroup<N, L>& g) {
  if constexpr (a < N) {
    const AxisBounds bounds = axis_bounds<a>(desc);
    const sampling::Selection s = linear_axis<S>(coord[a], bounds);
    g.axis[a] = addressed<S>(s, bounds);
    g.selected[a] = {s.first, s.second};
    if (simd::sign_mask(_mm_cmpeq_epi32(g.axis[a].first, g.axis[a].second)) == 0xF) {
      g.skipped |= 1u << a;
    }
    select_axes<S, N, L, a + 1>(desc, coord, g);
  }
}

// The selection of every axis of the four lanes; `coord[a]` holds the four
// coordinates of axis a.
template <Sampler S, Layout L, int N>
PIKTA_ALWAYS_INLINE LinearGroup<N, L> select_group(const ImageDescriptor* desc,
                                                   const __m128 (&coord)[N]) {
  static_assert(S.linear, "linear filtering only");
  LinearGroup<N, L> g{};
  select_axes<S, N, L>(desc, coord, g);
  return g;
}

// The weights of every axis, per pixel in the layout: formed once by each
// path that interpolates.
template <int N, Layout L>
struct GroupWeights {
  pikta_float16 axis[N];
};

template <int N, Layout L>
PIKTA_ALWAYS_INLINE GroupWeights<N, L> weights_of(const LinearGroup<N, L>& g) {
  GroupWeights<N, L> w;
  for (int a = 0; a < N; ++a) w.axis[a] = per_pixel<L>(g.axis[a].weight);
  return w;
}

// Whether any index of any lane is outside (clamp: negative after the fix-up).
template <int N, Layout L>
PIKTA_ALWAYS_INLINE bool any_outside(const LinearGroup<N, L>& g) {
  __m128i any = _mm_setzero_si128();
  for (int a = 0; a < N; ++a) {
    any = _mm_or_si128(any, _mm_or_si128(g.axis[a].first, g.axis[a].second));
  }
  return simd::sign_mask(any) != 0;
}

// The bits in which the lanes' selected indices on the axes but x differ
// from lane 0's: all zero where all lanes share both indices on every axis
// but x.
template <int N, Layout L>
PIKTA_ALWAYS_INLINE __m128i row_differences(const LinearGroup<N, L>& g) {
  __m128i d = _mm_setzero_si128();
  for (int a = 1; a < N; ++a) {
    d = _mm_or_si128(d, _mm_or_si128(differences(g.selected[a].first),
                                     differences(g.selected[a].second)));
  }
  return d;
}

// The x indices less the lane numbers (once or more): lane 0's indices in
// every lane when lane k's texels lie that many times k columns further on.
struct ColumnSteps {
  __m128i first;
  __m128i second;
};

PIKTA_ALWAYS_INLINE ColumnSteps less_lane_numbers(ColumnSteps x) {
  return {_mm_sub_epi32(x.first, lane_numbers()), _mm_sub_epi32(x.second, lane_numbers())};
}

PIKTA_ALWAYS_INLINE __m128i differences(const ColumnSteps& x) {
  return _mm_or_si128(differences(x.first), differences(x.second));
}

// The value of the cell over the axes `lowest` to `axis`, for the texel kind
// whose bit b says that the texel takes the second index on axis b;
// `fetch(kind)` gives the value of a kind over the axes below `lowest` (the
// converted texels, for `lowest` 0).
template <int axis, unsigned kind, int lowest = 0, int N, Layout L, class Fetch>
PIKTA_ALWAYS_INLINE pikta_float16 blend(const LinearGroup<N, L>& g, const GroupWeights<N, L>& w,
                                        const Fetch& fetch) {
  if constexpr (axis < lowest) {
    return fetch(std::integral_constant<unsigned, kind>{});
  } else {
    const pikta_float16 first = blend<axis - 1, kind, lowest>(g, w, fetch);
    if ((g.skipped >> axis) & 1u) return first;
    const pikta_float16 second = blend<axis - 1, kind | (1u << axis), lowest>(g, w, fetch);
    return lerp(first, second, w.axis[axis]);
  }
}

// The texels of the general and border paths, lane by lane: the offsets of
// the first and the second index along each axis, summed per kind.
template <int N, Layout L, bool guarded>
struct GatheredTexels {
  std::uintptr_t base;
  const LinearGroup<N, L>* g;
  GroupScale k;
  LaneOffsets first[N];
  LaneOffsets second[N];

  template <unsigned kind, int a = 0>
  PIKTA_ALWAYS_INLINE LaneOffsets offsets() const {
    const LaneOffsets here = ((kind >> a) & 1u) ? second[a] : first[a];
    if constexpr (a + 1 < N) {
      return here + offsets<kind, a + 1>();
    } else {
      return here;
    }
  }

  // Lanes whose texel of this kind lies outside: bit k for lane k.
  template <unsigned kind>
  PIKTA_ALWAYS_INLINE unsigned border() const {
    __m128i indices = _mm_setzero_si128();
    for (int a = 0; a < N; ++a) {
      indices = _mm_or_si128(indices, ((kind >> a) & 1u) ? g->axis[a].second : g->axis[a].first);
    }
    return static_cast<unsigned>(simd::sign_mask(indices));
  }

  template <unsigned kind>
  PIKTA_ALWAYS_INLINE pikta_float16 operator()(std::integral_constant<unsigned, kind>) const {
    if constexpr (guarded) {
      return to_float<L>(gathered_channels<L, true>(base, offsets<kind>(), border<kind>()), k);
    } else {
      return to_float<L>(gathered_channels<L>(base, offsets<kind>()), k);
    }
  }
};

template <int N, Layout L, bool guarded, int a = 0>
PIKTA_ALWAYS_INLINE void locate_axes(const ImageDescriptor* desc,
                                     GatheredTexels<N, L, guarded>& t) {
  if constexpr (a < N) {
    t.first[a] = offsets_along<a>(desc, t.g->axis[a].first);
    t.second[a] = offsets_along<a>(desc, t.g->axis[a].second);
    locate_axes<N, L, guarded, a + 1>(desc, t);
  }
}

// The texels of the general path where, on every axis that the group
// interpolates along, each lane's second index is its first plus one: each
// texel of a lane then lies a fixed distance from its first texel (4 bytes
// along x, the low 32 bits of the pitch along y and z, as in every lane
// offset), so that only the addresses of the first texels leave the
// vectors and every other load adds a distance in its address.
template <int N, Layout L>
struct AdjacentTexels {
  LaneAddresses first;
  std::uintptr_t step[N];
  GroupScale k;

  template <unsigned kind>
  PIKTA_ALWAYS_INLINE pikta_float16 operator()(std::integral_constant<unsigned, kind>) const {
    std::uintptr_t distance = 0;
    for (int a = 0; a < N; ++a) {
      if ((kind >> a) & 1u) distance += step[a];
    }
    const LaneAddresses at{{first.at[0] + distance, first.at[1] + distance,
                            first.at[2] + distance, first.at[3] + distance}};
    return to_float<L>(lane_channels<L>(at), k);
  }
};

// Whether every axis is skipped or has second = first + 1 in every lane, as
// addressed.
template <int N, Layout L>
PIKTA_ALWAYS_INLINE bool adjacent_texels(const LinearGroup<N, L>& g) {
  for (int a = 0; a < N; ++a) {
    if ((g.skipped >> a) & 1u) continue;
    const __m128i step = _mm_sub_epi32(g.axis[a].second, g.axis[a].first);
    if (simd::sign_mask(_mm_cmpeq_epi32(step, _mm_set1_epi32(1))) != 0xF) return false;
  }
  return true;
}

// The offsets of every lane's first texel (the first index on every axis).
template <int N, Layout L, int a = N - 1>
PIKTA_ALWAYS_INLINE LaneOffsets first_offsets(const ImageDescriptor* desc,
                                              const LinearGroup<N, L>& g) {
  const LaneOffsets here = offsets_along<a>(desc, g.axis[a].first);
  if constexpr (a == 0) {
    return here;
  } else {
    return first_offsets<N, L, a - 1>(desc, g) + here;
  }
}

template <int N, Layout L>
PIKTA_ALWAYS_INLINE AdjacentTexels<N, L> adjacent_texels_of(const ImageDescriptor* desc,
                                                            const LinearGroup<N, L>& g) {
  AdjacentTexels<N, L> t{lane_addresses(image_base(desc), first_offsets(desc, g)), {4},
                         GroupScale::from<L>(desc)};
  for (int a = 1; a < N; ++a) {
    t.step[a] = simd::pixel_offset(1, static_cast<std::uint32_t>(a == 1 ? desc->row_pitch
                                                                          : desc->slice_pitch));
  }
  return t;
}

// The general path (guarded = false) or the border path (guarded = true).
template <bool guarded, int N, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 texel_by_texel(const ImageDescriptor* desc,
                                                 const LinearGroup<N, L>& g) {
  if constexpr (!guarded) {
    if (adjacent_texels(g)) return blend<N - 1, 0>(g, weights_of(g), adjacent_texels_of(desc, g));
  }
  GatheredTexels<N, L, guarded> texels{image_base(desc), &g, GroupScale::from<L>(desc), {}, {}};
  locate_axes(desc, texels);
  return blend<N - 1, 0>(g, weights_of(g), texels);
}

// The byte distance from the first to the second texel along `axis` where
// all lanes share both indices there: the pitch, or, where clamp_repeat
// wrapped the pair (first max_coord, second 0), back to index 0.
template <Sampler S, int axis>
PIKTA_ALWAYS_INLINE std::uintptr_t shared_step(const ImageDescriptor* desc,
                                               const sampling::Selection& s) {
  const std::int64_t pitch = axis == 1 ? desc->row_pitch : desc->slice_pitch;
  if constexpr (S.address == Address::repeat) {
    if (_mm_cvtsi128_si32(s.first) > _mm_cvtsi128_si32(s.second)) {
      return simd::pixel_offset(-static_cast<std::intptr_t>(desc->max_coord[axis]), pitch);
    }
  }
  return simd::pixel_offset(1, pitch);
}

template <int N, Layout L>
PIKTA_ALWAYS_INLINE std::uintptr_t first_texel_of_lane0(const ImageDescriptor* desc,
                                                        const LinearGroup<N, L>& g) {
  return lane0_address<N>(desc, [&](int a) { return g.axis[a].first; });
}

// The rows of the consecutive fast path, interpolated along x: the row of a
// kind starts at lane 0's first texel, one shared step further along each
// axis whose bit is set.  Lane k's first texel is texel k of the row's window
// and its second texel (unless every lane has one) texel k + 1: the window of
// five texels is read once (a 16-byte span and the 4 bytes after it;
// pixel-major, five 4-byte loads) and each of its texels converted once.
template <int N, Layout L>
struct SpanRows {
  std::uintptr_t base;
  std::uintptr_t step[N];
  GroupScale k;
  const LinearGroup<N, L>* g;
  GroupWeights<N, L> w;

  template <unsigned kind>
  PIKTA_ALWAYS_INLINE pikta_float16 operator()(std::integral_constant<unsigned, kind>) const {
    std::uintptr_t at = base;
    for (int a = 1; a < N; ++a) {
      if ((kind >> a) & 1u) at += step[a];
    }
    const pikta_float16 first = to_float<L>(span_channels<L>(at), k);
    if (g->skipped & 1u) return first;
    return lerp(first, next_texels(first, at), w.axis[0]);
  }

  // The texels one column on from `first` (the converted span at `at`).
  PIKTA_ALWAYS_INLINE pikta_float16 next_texels(pikta_float16 first, std::uintptr_t at) const {
    if constexpr (L == Layout::untransposed) {
      // Pixels 1 to 3 of the span, then the texel after it.
      const pikta_float16 fifth = texels_to_float<L>(
          {_mm_cvtsi32_si128(simd::load_pixel(address(at + 16)))}, k);
      return __builtin_shufflevector(first, fifth, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                     17, 18, 19);
    } else {
      return texels_to_float<L>(load_span(at + 4), k);
    }
  }
};

template <Sampler S, int N, Layout L, int a = 1>
PIKTA_ALWAYS_INLINE void shared_steps(const ImageDescriptor* desc, const LinearGroup<N, L>& g,
                                      SpanRows<N, L>& t) {
  if constexpr (a < N) {
    t.step[a] = shared_step<S, a>(desc, g.axis[a]);
    shared_steps<S, N, L, a + 1>(desc, g, t);
  }
}

// The consecutive fast path; the caller has found the rows uniform and lane
// k's columns at lane 0's plus k.
template <Sampler S, int N, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 consecutive(const ImageDescriptor* desc,
                                              const LinearGroup<N, L>& g) {
  SpanRows<N, L> rows{first_texel_of_lane0(desc, g), {}, GroupScale::from<L>(desc), &g,
                      weights_of(g)};
  shared_steps<S>(desc, g, rows);
  return blend<N - 1, 0, 1>(g, rows.w, rows);
}

}  // namespace pikta::PIKTA_NS::group
