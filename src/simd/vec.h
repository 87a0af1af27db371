// Basic vector access shared by every family: constant entries, unaligned
// pixel loads and stores, lane access.
#pragma once

#include <immintrin.h>
#include <pikta/pikta.h>

#include <cstdint>
#include <cstring>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::simd {

// One aligned 16-byte entry of a constant block, `offset` bytes from `base`.
inline __m128 load_entry(const void* base, int offset) {
  return _mm_load_ps(reinterpret_cast<const float*>(static_cast<const char*>(base) + offset));
}

inline __m128i load_entry_int(const void* base, int offset) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(static_cast<const char*>(base) + offset));
}

// One 4-byte pixel, no alignment required.
inline std::int32_t load_pixel(const void* at) {
  std::int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

inline void store_pixel(void* at, std::int32_t v) { std::memcpy(at, &v, 4); }

// The pixels at four addresses, pixel k in 32-bit lane k: four 4-byte loads
// straight into vectors, interleaved.
inline __m128i gather_pixels(const void* p0, const void* p1, const void* p2, const void* p3) {
  const __m128i a = _mm_unpacklo_epi32(_mm_cvtsi32_si128(load_pixel(p0)),
                                       _mm_cvtsi32_si128(load_pixel(p1)));
  const __m128i b = _mm_unpacklo_epi32(_mm_cvtsi32_si128(load_pixel(p2)),
                                       _mm_cvtsi32_si128(load_pixel(p3)));
  return _mm_unpacklo_epi64(a, b);
}

// Two side-by-side pixels as one 8-byte load, in the low half of a vector.
inline __m128i load_pixel_pair(const void* at) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(at));
}

inline void store_unaligned(void* at, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(at), v); }
inline void store_aligned(void* at, __m128i v) { _mm_store_si128(static_cast<__m128i*>(at), v); }

// Lanes 0-3 and lanes 4-7 of an eight-float vector (pikta_float8 or __m256).
// Written as shuffles of the vector type, so that every variant picks its own
// instructions (AVX extracts the upper 128 bits, SSE builds already hold the
// halves apart).
template <class Float8>
inline __m128 low_half(Float8 v) {
  static_assert(sizeof(Float8) == 32, "eight floats");
  return reinterpret_cast<__m128>(__builtin_shufflevector(v, v, 0, 1, 2, 3));
}
template <class Float8>
inline __m128 high_half(Float8 v) {
  static_assert(sizeof(Float8) == 32, "eight floats");
  return reinterpret_cast<__m128>(__builtin_shufflevector(v, v, 4, 5, 6, 7));
}

// AVX: a 256-bit vector made of two 128-bit halves.
inline __m256 join_halves(__m128 low, __m128 high) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}
inline __m256i join_halves(__m128i low, __m128i high) {
  return _mm256_insertf128_si256(_mm256_castsi128_si256(low), high, 1);
}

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

// Lanes 0 and 1 of an integer vector.  x86-64 moves both at once into one
// general register and splits it there, which is shorter than a lane
// extraction; 32-bit x86 takes them one by one.
struct LowLanes {
  std::int32_t lane0;
  std::int32_t lane1;
};

inline LowLanes low_lanes(__m128i v) {
#if defined(__x86_64__)
  const std::int64_t both = _mm_cvtsi128_si64(v);
  return {static_cast<std::int32_t>(both), static_cast<std::int32_t>(both >> 32)};
#else
  return {lane<0>(v), lane<1>(v)};
#endif
}

// `v` with its lane 2 taken from `from`: a lane blend where there is one, a
// pair of shuffles in SSE2.
inline __m128i with_lane2_of(__m128i v, __m128i from) {
  if constexpr (kHasSse41) {
    return _mm_blend_epi16(v, from, 0x30);
  } else {
    const __m128 a = _mm_castsi128_ps(v);
    const __m128 upper = _mm_shuffle_ps(_mm_castsi128_ps(from), a, _MM_SHUFFLE(3, 3, 2, 2));
    return _mm_castps_si128(_mm_shuffle_ps(a, upper, _MM_SHUFFLE(2, 0, 1, 0)));
  }
}

// Lane k of a vector, broadcast to all four lanes (of each half, for a
// 256-bit vector).
template <int k>
inline __m128 broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k));
}
template <int k>
inline __m256 broadcast(__m256 v) {
  return _mm256_permute_ps(v, _MM_SHUFFLE(k, k, k, k));
}
template <int k>
inline __m128i broadcast(__m128i v) {
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(k, k, k, k));
}

// Whether every bit of `v` is clear: one test where SSE4.1 has it, a byte
// comparison with zero and its mask in SSE2.
inline bool all_zero(__m128i v) {
  if constexpr (kHasSse41) {
    return _mm_testz_si128(v, v) != 0;
  } else {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
  }
}

// Mask of the four sign bits, lane k in bit k.
inline int sign_mask(__m128i v) { return _mm_movemask_ps(_mm_castsi128_ps(v)); }
inline int sign_mask(__m128 v) { return _mm_movemask_ps(v); }

}  // namespace pikta::PIKTA_NS::simd
