// The linear single reads of every image kind: 1D and 2D images (bilinear),
// 3D images (trilinear), array images (bilinear within one layer) and the
// 1D and 1D-array clamp reads (along x only).
//
// One path serves them all:
//   1. the address-mode transform, t = u - 0.5, f = floor(t), the weight
//      a = t - f, the first index i = int(f) and the second j = i + 1 unless t
//      is whole, and the address mode's fix-up of both indices, once for
//      every axis in one vector;
//   2. the coincidence flags (i' = j': the axis is not interpolated and its
//      second texel is not read) and, for clamp, the outside flags (an index
//      that is negative after the fix-up), as bit masks;
//   3. the address of the first texel and, per axis, the byte step to the
//      second one;
//   4. one branch on the coincidence mask to code that loads only the texels
//      the case needs (1, 2, 4 or 8) and interpolates x, then y, then z (AVX
//      carries two texels per 256-bit vector up to the last interpolation).
// Address mode clamp leaves that path when any index is outside, for the
// border path, which reads no texel outside the image.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <type_traits>

#include "pixel/channels.h"
#include "sampling/linear_selection.h"
#include "sampling/sampler.h"
#include "simd/bytes.h"
#include "simd/lerp.h"
#include "simd/minmax.h"
#include "simd/pixel_address.h"
#include "simd/round.h"
#include "simd/vec.h"
#include "single/layer.h"

namespace pikta::PIKTA_NS::single::linear {

using sampler::Address;
using sampler::Sampler;

enum class Kind {
  image2d,        // bilinear in x and y; 1D images are read as images of height 1
  image3d,        // trilinear in x, y and z
  array2d,        // bilinear in x and y within the layer of coordinate lane 2
  image1d_clamp,  // clamp along x only, in the row that lane 1 selects, untested
  array1d_clamp,  // clamp along x only, in row 0 of the layer of lane 2
};

// The interpolated axes of a kind: x, y and z are lanes 0, 1 and 2.
constexpr int filtered_axes(Kind kind) {
  switch (kind) {
    case Kind::image3d: return 3;
    case Kind::image2d:
    case Kind::array2d: return 2;
    default: return 1;
  }
}

constexpr bool layered(Kind kind) { return kind == Kind::array2d || kind == Kind::array1d_clamp; }

// The 1D clamp reads never interpolate a row whose two texels both lie
// outside: it reads as the border colour even for a NaN weight.
constexpr bool one_row(Kind kind) { return filtered_axes(kind) == 1; }

// ---- Step 1: selection and fix-up -------------------------------------------------

using sampling::Selection;

template <Sampler S>
PIKTA_ALWAYS_INLINE Selection select_texels(const ImageDescriptor* desc, __m128 coord) {
  const __m128 size = _mm_load_ps(desc->size);
  const __m128i max_coord = _mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord));
  return sampling::select_linear<S>(coord, size, max_coord);
}

// ---- Step 2: flags ----------------------------------------------------------------

struct Flags {
  unsigned coincident;      // bit k: axis k has one index
  unsigned first_outside;   // bit k: i' of axis k is negative (clamp only)
  unsigned second_outside;  // bit k: j' of axis k is negative (clamp only)
};

template <Kind K>
inline constexpr unsigned kAxisMask = (1u << filtered_axes(K)) - 1;

template <Kind K>
PIKTA_ALWAYS_INLINE Flags flags_of(const Selection& s) {
  constexpr unsigned axes = kAxisMask<K>;
  return {simd::sign_mask(_mm_cmpeq_epi32(s.first, s.second)) & axes,
          simd::sign_mask(s.first) & axes, simd::sign_mask(s.second) & axes};
}

// Whether any index is outside (clamp only): one test of both indices at once.
template <Kind K>
PIKTA_ALWAYS_INLINE bool any_outside(const Selection& s) {
  return (simd::sign_mask(_mm_or_si128(s.first, s.second)) & kAxisMask<K>) != 0;
}

// ---- Step 3: texel addresses ------------------------------------------------------

// The first texel (first index on every axis) and the byte step from a first
// to a second index per axis; a texel with second indices on several axes
// adds the steps of all of them.
struct Cell {
  std::uintptr_t first;
  std::uintptr_t step[3];
};

// The first indices the cell is located from where every index is inside:
// clamp takes them from the truncation of t, which then equals its floor
// (i' >= 0, so t >= 0), and the first address does not wait for the floor.
// The 1D reads keep the floor, as their row is not tested.
template <Address A, Kind K>
PIKTA_ALWAYS_INLINE __m128i first_inside(const Selection& s) {
  if constexpr (A == Address::clamp && !one_row(K)) {
    return simd::trunc_to_int(s.t);
  } else {
    return s.first;
  }
}

// The cell whose first texel has the indices `first_indices` (lanes 0 to 2;
// an array image's layer comes from the coordinate).
template <Address A, Kind K>
PIKTA_ALWAYS_INLINE Cell locate(const ImageDescriptor* desc, __m128i first_indices,
                                const Selection& s, __m128 coord) {
  const simd::LowLanes first = simd::low_lanes(first_indices);
  const std::int32_t x = first.lane0;
  const std::int32_t y = K == Kind::array1d_clamp ? 0 : first.lane1;
  std::int32_t z = 0;
  if constexpr (K == Kind::image3d) z = simd::lane<2>(first_indices);
  if constexpr (layered(K)) z = simd::lane<2>(layer_index(coord, desc));
  Cell cell{reinterpret_cast<std::uintptr_t>(simd::pixel_address(desc, x, y, z)),
            {4, simd::pixel_offset(1, desc->row_pitch), simd::pixel_offset(1, desc->slice_pitch)}};
  if constexpr (A == Address::repeat) {
    // j' - i' is 1, or -max_coord on an axis whose second index wrapped to 0.
    const __m128i distance = _mm_sub_epi32(s.second, s.first);
    const simd::LowLanes xy = simd::low_lanes(distance);
    cell.step[0] = simd::pixel_offset(xy.lane0, 4);
    cell.step[1] = simd::pixel_offset(xy.lane1, desc->row_pitch);
    if constexpr (K == Kind::image3d) {
      cell.step[2] = simd::pixel_offset(simd::lane<2>(distance), desc->slice_pitch);
    }
  }
  return cell;
}

// ---- Step 4: loads and interpolation ---------------------------------------------

PIKTA_ALWAYS_INLINE __m128 load_texel(std::uintptr_t at, const pixel::ReadScale& k) {
  return pixel::pixel_to_float(simd::load_pixel(reinterpret_cast<const void*>(at)), k);
}

// SSE2 has no byte sign extension from memory: it takes two texels that lie
// side by side along x with one 8-byte load.
template <Address A>
inline constexpr bool kPairLoads = !kHasSse41 && A != Address::repeat;

// Texels one at a time, each in a 128-bit vector.
struct SingleTexels {
  using Vector = __m128;
  pixel::ReadScale k;
  __m128 weight;

  PIKTA_ALWAYS_INLINE __m128 load(std::uintptr_t at) const { return load_texel(at, k); }
  template <int axis>
  PIKTA_ALWAYS_INLINE __m128 weight_of() const {
    return simd::broadcast<axis>(weight);
  }
};

// AVX: texels two at a time, in the halves of a 256-bit vector: the texel at
// `at` in the low half and the one `partner` bytes further on in the high
// half.  Each lane goes through the same operations as in SingleTexels.
struct TexelPairs {
  using Vector = __m256;
  pixel::ReadScaleTwice k;
  __m256 weight;  // the weights in both halves
  std::uintptr_t partner;

  PIKTA_ALWAYS_INLINE __m256 load(std::uintptr_t at) const {
    return pixel::pixels_to_float(simd::load_pixel(reinterpret_cast<const void*>(at)),
                                  simd::load_pixel(reinterpret_cast<const void*>(at + partner)), k);
  }
  template <int axis>
  PIKTA_ALWAYS_INLINE __m256 weight_of() const {
    return simd::broadcast<axis>(weight);
  }
};

// The value of the sub-cell at `at` over the axes 0 to `axis`: bit k of
// `interpolated` says whether axis k is interpolated; the others contribute
// their first texel only.
template <int axis, unsigned interpolated, bool pair_loads, class Texels>
PIKTA_ALWAYS_INLINE typename Texels::Vector blend(const Texels& texels, const Cell& cell,
                                                  std::uintptr_t at) {
  if constexpr (axis < 0) {
    return texels.load(at);
  } else if constexpr (((interpolated >> axis) & 1u) == 0) {
    return blend<axis - 1, interpolated, pair_loads>(texels, cell, at);
  } else if constexpr (axis == 0 && pair_loads) {
    const simd::PixelPair pair =
        simd::sign_extend_pixel_pair(simd::load_pixel_pair(reinterpret_cast<const void*>(at)));
    return simd::lerp(pixel::channels_to_float(pair.first, texels.k),
                      pixel::channels_to_float(pair.second, texels.k),
                      texels.template weight_of<0>());
  } else {
    const auto first = blend<axis - 1, interpolated, pair_loads>(texels, cell, at);
    const auto second =
        blend<axis - 1, interpolated, pair_loads>(texels, cell, at + cell.step[axis]);
    return simd::lerp(first, second, texels.template weight_of<axis>());
  }
}

// The highest axis whose bit is set in `mask`; -1 for none.
constexpr int top_axis(unsigned mask) { return mask == 0 ? -1 : 1 + top_axis(mask >> 1); }

// The value of the cell whose interpolated axes are the bits of
// `interpolated`.  Where two or more axes are interpolated, AVX evaluates the
// two sub-cells of the highest one side by side in one 256-bit vector, which
// halves the conversions and interpolations below that axis, and
// interpolates the two halves last.  (With one axis the joining and
// splitting of the halves would cost what it saves.)
template <unsigned interpolated, bool pair_loads>
PIKTA_ALWAYS_INLINE __m128 interpolate(const ImageDescriptor* desc, const Cell& cell,
                                       __m128 weight) {
  constexpr int top = top_axis(interpolated);
  if constexpr (kHasAvx && (interpolated & (interpolated - 1)) != 0) {
    const TexelPairs pairs{pixel::ReadScaleTwice::from(desc), simd::join_halves(weight, weight),
                           cell.step[top]};
    const __m256 halves = blend<top - 1, interpolated, false>(pairs, cell, cell.first);
    return simd::lerp(simd::low_half(halves), simd::high_half(halves),
                      simd::broadcast<top>(weight));
  } else {
    const SingleTexels texels{pixel::ReadScale::from(desc), weight};
    return blend<top, interpolated, pair_loads>(texels, cell, cell.first);
  }
}

// The coincident masks of kind K in the order in which they are tried:
// none (every axis interpolated), then every axis but x (x alone
// interpolated, as in a 1D image read through the 2D reads), then the rest.
template <Kind K>
constexpr unsigned coincident_case(unsigned n) {
  constexpr unsigned axes = kAxisMask<K>;
  constexpr unsigned x_alone = axes & ~1u;
  if (n == 0) return 0;
  if (x_alone != 0 && n == 1) return x_alone;
  unsigned position = x_alone != 0 ? 1 : 0;
  for (unsigned mask = 1; mask <= axes; ++mask) {
    if (mask != x_alone && ++position == n) return mask;
  }
  return axes;
}

// Calls eval(std::integral_constant<unsigned, interpolated>) with the
// interpolated axes, kAxisMask<K> less the runtime `coincident` mask: one
// branch to code specialised for each case, tried in the order above.
template <Kind K, unsigned n = 0, class Eval>
PIKTA_ALWAYS_INLINE __m128 with_coincident(unsigned coincident, const Eval& eval) {
  constexpr unsigned tried = coincident_case<K>(n);
  if constexpr (n == 0) {
    // Kept apart from the rest, which the compiler may turn into a jump table.
    if (coincident == 0) [[likely]] {
      return eval(std::integral_constant<unsigned, kAxisMask<K>>{});
    }
    return with_coincident<K, 1>(coincident, eval);
  } else if constexpr (n < kAxisMask<K>) {
    if (coincident != tried) return with_coincident<K, n + 1>(coincident, eval);
  }
  return eval(std::integral_constant<unsigned, kAxisMask<K> & ~tried>{});
}

// The border path of clamp: the value over the axes 0 to `axis` of the
// sub-cell at `at`, all of whose higher indices are inside.  A part whose
// index on `axis` is outside is (0, 0, 0, 0) and nothing of it is read or
// evaluated; the coincidence tests and interpolations are those of blend().
template <int axis>
PIKTA_ALWAYS_INLINE __m128 blend_border(const Cell& cell, std::uintptr_t at, const Flags& flags,
                                        __m128 weight, const pixel::ReadScale& k);

// One part of blend_border(): the sub-cell at `at` over the axes below `axis`,
// or the border colour when its index on `axis` is outside.
template <int axis>
PIKTA_ALWAYS_INLINE __m128 border_part(const Cell& cell, std::uintptr_t at, unsigned outside,
                                       const Flags& flags, __m128 weight,
                                       const pixel::ReadScale& k) {
  if ((outside >> axis) & 1u) return _mm_setzero_ps();
  if constexpr (axis == 0) {
    return load_texel(at, k);
  } else {
    return blend_border<axis - 1>(cell, at, flags, weight, k);
  }
}

template <int axis>
PIKTA_ALWAYS_INLINE __m128 blend_border(const Cell& cell, std::uintptr_t at, const Flags& flags,
                                        __m128 weight, const pixel::ReadScale& k) {
  const __m128 first = border_part<axis>(cell, at, flags.first_outside, flags, weight, k);
  if ((flags.coincident >> axis) & 1u) return first;
  const __m128 second =
      border_part<axis>(cell, at + cell.step[axis], flags.second_outside, flags, weight, k);
  return simd::lerp(first, second, simd::broadcast<axis>(weight));
}

// ---- The read ---------------------------------------------------------------------

template <Sampler S, Kind K>
PIKTA_ALWAYS_INLINE __m128 read(const ImageDescriptor* desc, __m128 coord) {
  static_assert(S.linear, "the linear reads");
  static_assert(!one_row(K) || S.address == Address::clamp, "1D reads of their own are clamp");
  constexpr int top = filtered_axes(K) - 1;

  const Selection s = select_texels<S>(desc, coord);

  if constexpr (S.address == Address::clamp) {
    if (any_outside<K>(s)) [[unlikely]] {
      const Flags flags = flags_of<K>(s);
      if (one_row(K) && (flags.first_outside & flags.second_outside) != 0) {
        return _mm_setzero_ps();
      }
      const Cell cell = locate<S.address, K>(desc, s.first, s, coord);
      return blend_border<top>(cell, cell.first, flags, s.weight, pixel::ReadScale::from(desc));
    }
  }
  const Cell cell = locate<S.address, K>(desc, first_inside<S.address, K>(s), s, coord);
  return with_coincident<K>(
      flags_of<K>(s).coincident, [&](auto interpolated) __attribute__((always_inline)) {
        return interpolate<decltype(interpolated)::value, kPairLoads<S.address>>(desc, cell,
                                                                                 s.weight);
      });
}

}  // namespace pikta::PIKTA_NS::single::linear

// Defines the entry of one SamplerMode: expanded by a sampler list of
// tables/samplers.h as X(mode, words, stem, layout, kind) inside namespace
// pikta::PIKTA_NS.  The entry is a leaf: everything it calls is inlined into
// it, the border path included.
#define PIKTA_LINEAR_READ_ENTRY(mode, words, stem, layout, kind)                           \
  __m128 PIKTA_ENTRY_NAME(stem, words, layout)(const ImageDescriptor* desc, __m128 coord) { \
    return single::linear::read<sampler::from_mode(mode), single::linear::Kind::kind>(     \
        desc, coord);                                                                      \
  }
