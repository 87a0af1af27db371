// The pairs fast path of the bilinear four-pixel reads: lane k interpolates
// texels x0 + 2k and x0 + 2k + 1 of rows shared by all lanes, so that a row
// contributes 32 contiguous bytes.  It interpolates along x in raw channel
// units and scales once: (q0 + a (q1 - q0)) x snorm_scale, each operation
// rounded, every byte first raised to at least snorm_byte_min (-128 reads as
// -127) and no maximum with snorm_min after it.  Its values can differ from
// the conversion-first interpolation of the other paths in the last bits.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "group/floats.h"
#include "group/linear.h"
#include "group/texels.h"
#include "sampling/sampler.h"
#include "simd/bytes.h"

namespace pikta::PIKTA_NS::batch2d {

using sampler::Sampler;
using simd::Layout;

// Whether lane k's pair is texels x0 + 2k and x0 + 2k + 1 of lane 0's x0, from
// the x indices already less the lane numbers once.
PIKTA_ALWAYS_INLINE bool in_pairs(group::ColumnSteps once) {
  const group::ColumnSteps twice = group::less_lane_numbers(once);
  const __m128i adjacent =
      _mm_cmpeq_epi32(_mm_sub_epi32(twice.second, _mm_set1_epi32(1)), twice.first);
  return simd::all_zero(group::differences(twice)) && simd::sign_mask(adjacent) == 0xF;
}

// The row values of the 32 bytes at `at`: even pixels are the lanes' first
// texels, odd pixels their second.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 row_of_pairs(std::uintptr_t at, pikta_float16 weight,
                                               __m128i byte_floor, pikta_float16 scale) {
  const auto* block = reinterpret_cast<const __m128i*>(at);
  const __m128 low = _mm_castsi128_ps(simd::max_bytes(_mm_loadu_si128(block), byte_floor));
  const __m128 high = _mm_castsi128_ps(simd::max_bytes(_mm_loadu_si128(block + 1), byte_floor));
  const __m128i first = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i second = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
  return group::lerp(group::raw_channels<L>({first}), group::raw_channels<L>({second}), weight) *
         scale;
}

// The weights of axis a in layout L.
template <Layout L, int a>
PIKTA_ALWAYS_INLINE pikta_float16 weight_in(const group::LinearGroup<2, Layout::untransposed>& g) {
  return group::per_pixel<L>(g.axis[a].weight);
}

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 pairs(const ImageDescriptor* desc,
                                        const group::LinearGroup<2, Layout::untransposed>& g) {
  const pikta_float16 scale = group::per_channel<L>(
      simd::load_entry(desc->read_constants, PIKTA_RC_SNORM_SCALE));
  const __m128i byte_floor = simd::load_entry_int(desc->read_constants, PIKTA_RC_SNORM_BYTE_MIN);
  const std::uintptr_t first_row = group::first_texel_of_lane0(desc, g);
  const pikta_float16 top = row_of_pairs<L>(first_row, weight_in<L, 0>(g), byte_floor, scale);
  if (g.skipped & 2u) return top;
  const std::uintptr_t second_row = first_row + group::shared_step<S, 1>(desc, g.axis[1]);
  const pikta_float16 bottom = row_of_pairs<L>(second_row, weight_in<L, 0>(g), byte_floor, scale);
  return group::lerp(top, bottom, weight_in<L, 1>(g));
}

}  // namespace pikta::PIKTA_NS::batch2d
