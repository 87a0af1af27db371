// What the fast paths of the group reads test and where their spans start:
// lanes that share an index, lanes that step along a row, and the address of
// lane 0's texel.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/pixel_address.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

// The bits in which each lane of `v` differs from lane 0: all zero where
// every lane equals lane 0.
PIKTA_ALWAYS_INLINE __m128i differences(__m128i v) {
  return _mm_xor_si128(v, simd::broadcast<0>(v));
}

// Whether every lane of `v` equals lane 0.
PIKTA_ALWAYS_INLINE bool uniform(__m128i v) { return simd::all_zero(differences(v)); }

// The lane numbers 0, 1, 2, 3 as a literal of the library's own, so that
// what a fast path loads never depends on the host's constant blocks.
PIKTA_ALWAYS_INLINE __m128i lane_numbers() { return _mm_setr_epi32(0, 1, 2, 3); }

// The address of the texel that lane 0 of `index_of(a)` names on each axis
// a: the start of a span.  Signed 64-bit products on x86-64.
template <int N, class IndexOf>
PIKTA_ALWAYS_INLINE std::uintptr_t lane0_address(const ImageDescriptor* desc, IndexOf index_of) {
  const std::int32_t z = N == 3 ? _mm_cvtsi128_si32(index_of(N - 1)) : 0;
  return reinterpret_cast<std::uintptr_t>(simd::pixel_address(
      desc, _mm_cvtsi128_si32(index_of(0)), _mm_cvtsi128_si32(index_of(1)), z));
}

}  // namespace pikta::PIKTA_NS::group
