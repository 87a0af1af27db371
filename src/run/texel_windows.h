// The texel loads of the runs: the texels of four items, as 32-bit lanes of
// bytes (texel_items.h converts them).  For a run that steps by whole texels
// they come from one texel row (or, at a stride across rows, from several):
// `at` points at the first texel of item 0, and item j's first texel lies j
// steps on.  `pairs` says whether the items interpolate along x, that is
// whether each also needs its right neighbour.
//
// Every window reads only texels between its items' lowest and highest
// texel, so a caller that keeps those inside the row reads nothing outside:
//   strided_window      one 4-byte load (8 bytes with pairs) per item
//   row_window<1>       columns X .. X + 3 (+ X + 4): 16-byte loads
//   row_window<-1>      columns X - 3 .. X (+ X + 1)
//   row_window<2>       columns X .. X + 6 (X + 7 with pairs)
//   row_window<-2>      columns X - 6 .. X (X + 1 with pairs)
//   edge_window<1>      as row_window<1> with pairs, where column X + 4 lies
//                       past the row: item 3 takes column X + 3 twice
//   edge_window<-1>     as row_window<-1> with pairs, at X = 2: item 3 takes
//                       column 0 twice
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/vec.h"

namespace pikta::PIKTA_NS::run {

// The texels of four items on one row: item j's first texel in 32-bit lane j
// of `first` and, where the items interpolate along x, its right neighbour in
// lane j of `second`.
struct TexelQuad {
  __m128i first;
  __m128i second;
};

// The pixel `texels` texels from `at` (negative: to the left).
PIKTA_ALWAYS_INLINE const std::int8_t* texel_at(const std::int8_t* at, int texels) {
  return at + 4 * texels;
}

PIKTA_ALWAYS_INLINE __m128i load_four(const std::int8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Lanes of two pixel vectors picked as shufps picks them: two from a, two
// from b.
template <int imm>
PIKTA_ALWAYS_INLINE __m128i pick(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), imm));
}

PIKTA_ALWAYS_INLINE __m128i reversed(__m128i v) {
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

// Lanes 1, 2, 3, 3: the pixels of the next column, the last one repeated.
PIKTA_ALWAYS_INLINE __m128i shifted_with_last_repeated(__m128i v) {
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 1));
}

// The texel pairs (a texel and its right neighbour) at four addresses, one
// 8-byte load each.
PIKTA_ALWAYS_INLINE TexelQuad gather_four_pairs(const std::int8_t* p0, const std::int8_t* p1,
                                                const std::int8_t* p2, const std::int8_t* p3) {
  // Each load holds (first, second); interleave, then split.
  const __m128i a = _mm_unpacklo_epi64(simd::load_pixel_pair(p0), simd::load_pixel_pair(p1));
  const __m128i b = _mm_unpacklo_epi64(simd::load_pixel_pair(p2), simd::load_pixel_pair(p3));
  return {pick<_MM_SHUFFLE(2, 0, 2, 0)>(a, b), pick<_MM_SHUFFLE(3, 1, 3, 1)>(a, b)};
}

// Four items `stride` bytes apart (negative or across rows alike).
template <bool pairs>
PIKTA_ALWAYS_INLINE TexelQuad strided_window(const std::int8_t* at, std::intptr_t stride) {
  const std::int8_t* p1 = at + stride;
  const std::int8_t* p2 = p1 + stride;
  const std::int8_t* p3 = p2 + stride;
  if constexpr (pairs) {
    return gather_four_pairs(at, p1, p2, p3);
  } else {
    return {simd::gather_pixels(at, p1, p2, p3), _mm_setzero_si128()};
  }
}

// Four items one or two columns apart along a row, forward (k > 0) or
// backward (k < 0).
template <int k, bool pairs>
PIKTA_ALWAYS_INLINE TexelQuad row_window(const std::int8_t* at) {
  static_assert(k == 1 || k == -1 || k == 2 || k == -2, "the steps of the row windows");
  if constexpr (k == 1) {
    const __m128i first = load_four(at);
    return {first, pairs ? load_four(texel_at(at, 1)) : _mm_setzero_si128()};
  } else if constexpr (k == -1) {
    const __m128i first = reversed(load_four(texel_at(at, -3)));
    return {first, pairs ? reversed(load_four(texel_at(at, -2))) : _mm_setzero_si128()};
  } else if constexpr (k == 2 && pairs) {
    const __m128i a = load_four(at);                // X .. X + 3
    const __m128i b = load_four(texel_at(at, 4));   // X + 4 .. X + 7
    return {pick<_MM_SHUFFLE(2, 0, 2, 0)>(a, b), pick<_MM_SHUFFLE(3, 1, 3, 1)>(a, b)};
  } else if constexpr (k == 2) {
    const __m128i a = load_four(at);                // X .. X + 3
    const __m128i b = load_four(texel_at(at, 3));   // X + 3 .. X + 6
    return {pick<_MM_SHUFFLE(3, 1, 2, 0)>(a, b), _mm_setzero_si128()};
  } else if constexpr (pairs) {
    const __m128i a = load_four(texel_at(at, -6));  // X - 6 .. X - 3
    const __m128i b = load_four(texel_at(at, -2));  // X - 2 .. X + 1
    return {pick<_MM_SHUFFLE(0, 2, 0, 2)>(b, a), pick<_MM_SHUFFLE(1, 3, 1, 3)>(b, a)};
  } else {
    const __m128i a = load_four(texel_at(at, -6));  // X - 6 .. X - 3
    const __m128i b = load_four(texel_at(at, -3));  // X - 3 .. X
    return {pick<_MM_SHUFFLE(0, 2, 1, 3)>(b, a), _mm_setzero_si128()};
  }
}

// The group at the far edge of a row run at a step of +-1 with pairs, whose
// item 3 would need the texel one column past the row: it takes the row's
// last texel (forward) or first texel (backward) in that place, so that its
// value is that texel's.
template <int k>
PIKTA_ALWAYS_INLINE TexelQuad edge_window(const std::int8_t* at) {
  static_assert(k == 1 || k == -1, "the steps of the row windows with shared texels");
  if constexpr (k == 1) {
    const __m128i first = load_four(at);  // X .. X + 3
    return {first, shifted_with_last_repeated(first)};
  } else {
    const __m128i second = reversed(load_four(texel_at(at, -2)));  // X + 1 .. X - 2
    return {shifted_with_last_repeated(second), second};
  }
}

}  // namespace pikta::PIKTA_NS::run
