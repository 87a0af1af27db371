// Moving between the four bytes of a pixel and four 32-bit lanes.
#pragma once

#include "simd/vec.h"

namespace pikta::PIKTA_NS::simd {

// The four bytes of `pixel` (R in the lowest byte), each sign-extended into
// its own 32-bit lane.  SSE2 unpacks each byte into the top of its lane and
// shifts it back arithmetically.
inline __m128i sign_extend_bytes(std::int32_t pixel) {
  const __m128i bytes = _mm_cvtsi32_si128(pixel);
  if constexpr (kHasSse41) {
    return _mm_cvtepi8_epi32(bytes);
  } else {
    const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
    return _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 24);
  }
}

// AVX: the bytes of two pixels sign-extended, `first` into the low half of a
// 256-bit vector and `second` into the high half.
inline __m256i sign_extend_bytes(std::int32_t first, std::int32_t second) {
  return join_halves(sign_extend_bytes(first), sign_extend_bytes(second));
}

// Two side-by-side pixels, as one 8-byte load puts them in the low half of a
// vector, each with its four bytes sign-extended into 32-bit lanes.
struct PixelPair {
  __m128i first;
  __m128i second;
};

inline PixelPair sign_extend_pixel_pair(__m128i pair) {
  if constexpr (kHasSse41) {
    return {_mm_cvtepi8_epi32(pair), _mm_cvtepi8_epi32(_mm_srli_si128(pair, 4))};
  } else {
    const __m128i words = _mm_unpacklo_epi8(pair, pair);
    return {_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 24),
            _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 24)};
  }
}

// Four side-by-side pixels, as one 16-byte load puts them in a vector (pixel
// k in 32-bit lane k), each with its four bytes sign-extended into 32-bit
// lanes.  SSE2 unpacks each byte into the four bytes of a lane and shifts
// the lane back arithmetically.
struct PixelQuad {
  __m128i pixel[4];
};

inline PixelQuad sign_extend_pixels(__m128i four) {
  if constexpr (kHasSse41) {
    return {{_mm_cvtepi8_epi32(four), _mm_cvtepi8_epi32(_mm_srli_si128(four, 4)),
             _mm_cvtepi8_epi32(_mm_srli_si128(four, 8)), _mm_cvtepi8_epi32(_mm_srli_si128(four, 12))}};
  } else {
    const __m128i low = _mm_unpacklo_epi8(four, four), high = _mm_unpackhi_epi8(four, four);
    return {{_mm_srai_epi32(_mm_unpacklo_epi16(low, low), 24),
             _mm_srai_epi32(_mm_unpackhi_epi16(low, low), 24),
             _mm_srai_epi32(_mm_unpacklo_epi16(high, high), 24),
             _mm_srai_epi32(_mm_unpackhi_epi16(high, high), 24)}};
  }
}

// Four side-by-side pixels as `sign_extend_pixels` takes them, each byte b
// put at the top of its own 32-bit lane instead: the lane holds b x 2^24,
// which converts to float exactly.  Two unpacks per pair of pixels, no shift:
// the cheaper SSE2 form where the scale that follows can absorb the 2^24.
inline PixelQuad bytes_at_top(__m128i four) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(zero, four), high = _mm_unpackhi_epi8(zero, four);
  return {{_mm_unpacklo_epi16(zero, low), _mm_unpackhi_epi16(zero, low),
           _mm_unpacklo_epi16(zero, high), _mm_unpackhi_epi16(zero, high)}};
}

// Channel n (byte n) of each of four pixels held one per 32-bit lane, at the
// top of the lane with zeros below: b x 2^24, as `bytes_at_top` gives it.
// SSE4.1 picks the byte with one shuffle; SSE2 shifts it up and clears what
// it leaves below.
template <int n>
inline __m128i channel_at_top(__m128i pixels) {
  static_assert(n >= 0 && n < 4, "a pixel has four channels");
  if constexpr (kHasSse41) {
    constexpr char z = -128;  // a shuffle index that gives a zero byte
    return _mm_shuffle_epi8(pixels, _mm_setr_epi8(z, z, z, n, z, z, z, 4 + n, z, z, z, 8 + n, z,
                                                  z, z, 12 + n));
  } else {
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if constexpr (n == 0) return _mm_slli_epi32(pixels, 24);
    if constexpr (n == 3) return _mm_and_si128(pixels, top);
    return _mm_and_si128(_mm_slli_epi32(pixels, 24 - 8 * n), top);
  }
}

// Channel n (byte n) of each of four pixels held one per 32-bit lane,
// sign-extended in its lane: the byte shifted to the top of the lane and
// arithmetically back down.
template <int n>
inline __m128i channel_of_pixels(__m128i pixels) {
  static_assert(n >= 0 && n < 4, "a pixel has four channels");
  if constexpr (n == 3) {
    return _mm_srai_epi32(pixels, 24);
  } else {
    return _mm_srai_epi32(_mm_slli_epi32(pixels, 24 - 8 * n), 24);
  }
}

// The four bytes of `pixel`, each zero-extended into its own 32-bit lane.
inline __m128i zero_extend_bytes(std::int32_t pixel) {
  const __m128i bytes = _mm_cvtsi32_si128(pixel);
  if constexpr (kHasSse41) {
    return _mm_cvtepu8_epi32(bytes);
  } else {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
  }
}

// Narrows the 32-bit lanes of a and b (pixels 0 and 1) and of c and d (pixels 2
// and 3) by signed saturation to 16 and then to 8 bits: sixteen bytes in
// memory order.
inline __m128i pack_saturate(__m128i a, __m128i b, __m128i c, __m128i d) {
  return _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

// One pixel's four 32-bit lanes narrowed by signed saturation to four bytes.
inline std::int32_t pack_saturate(__m128i v) {
  const __m128i words = _mm_packs_epi32(v, v);
  return _mm_cvtsi128_si32(_mm_packs_epi16(words, words));
}

// Four pixels from four channel vectors (lane k of each for pixel k) without
// saturation: the low byte of each channel, selected by `byte_mask` (0xFF in
// every lane), shifted into place: R in bits 0-7, G 8-15, B 16-23, A 24-31.
inline __m128i pack_channel_bytes(__m128i r, __m128i g, __m128i b, __m128i a,
                                  __m128i byte_mask) {
  const __m128i rg = _mm_or_si128(_mm_and_si128(r, byte_mask),
                                  _mm_slli_epi32(_mm_and_si128(g, byte_mask), 8));
  const __m128i ba = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(b, byte_mask), 16),
                                  _mm_slli_epi32(_mm_and_si128(a, byte_mask), 24));
  return _mm_or_si128(rg, ba);
}

// The signed byte maximum of q and `floor` (sixteen bytes).  SSE2 has no byte
// maximum and adds 1 to every byte below its floor (byte_max_by_compare),
// which is the maximum exactly where the floor is -127 or -128: with -127,
// the host's snorm_byte_min, only -128 lies below it.
inline __m128i max_bytes(__m128i q, __m128i floor) {
  if constexpr (kHasSse41) {
    return _mm_max_epi8(q, floor);
  } else {
    return _mm_sub_epi8(q, _mm_cmpgt_epi8(floor, q));
  }
}

}  // namespace pikta::PIKTA_NS::simd
