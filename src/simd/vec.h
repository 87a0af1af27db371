// Basic vector access shared by every family: constant entries, unaligned
// pixel loads and stores, lane access.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::simd {

// One aligned 16-byte entry of a constant block, `offset` bytes from `base`.
inline __m128 load_entry(const void* base, int offset) {
  return _mm_load_ps(reinterpret_cast<const float*>(static_cast<const char*>(base) + offset));
}

inline __m128i load_entry_int(const void* base, int offset) {
  return _mm_load_si128(
      reinterpret_cast<const __m128i*>(static_cast<const char*>(base) + offset));
}

// One 4-byte pixel, no alignment required.
inline std::int32_t load_pixel(const void* at) {
  std::int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

inline void store_pixel(void* at, std::int32_t v) { std::memcpy(at, &v, 4); }

// Two side-by-side pixels as one 8-byte load, in the low half of a vector.
inline __m128i load_pixel_pair(const void* at) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(at));
}

inline __m128i load_unaligned(const void* at) {
  return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

inline void store_unaligned(void* at, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(at), v); }

// Lane k of an integer vector.
template <int k>
inline std::int32_t lane(__m128i v) {
  if constexpr (k == 0) {
    return _mm_cvtsi128_si32(v);
  } else if constexpr (kHasSse41) {
    return _mm_extract_epi32(v, k);
  } else {
    return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, _MM_SHUFFLE(k, k, k, k)));
  }
}

// Lane k of a float vector, broadcast to all four lanes.
template <int k>
inline __m128 broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k));
}

// Mask of the four sign bits, lane k in bit k.
inline int sign_mask(__m128i v) { return _mm_movemask_ps(_mm_castsi128_ps(v)); }
inline int sign_mask(__m128 v) { return _mm_movemask_ps(v); }

}  // namespace pikta::PIKTA_NS::simd
