/*
 * Spreads the pattern across one 16-byte vector, stores it repeatedly, then copies the remainder
 * from it.
 */
#include "array/pattern_fill.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::array {

// Reads four pattern bytes before any store, even when `bytes` is 0.
void fill_pattern4(void* dst, const void* pattern, std::size_t bytes) {
  std::int32_t word;
  std::memcpy(&word, pattern, 4);
  const __m128i block = _mm_set1_epi32(word);
  auto* at = static_cast<unsigned char*>(dst);
  for (; bytes >= 16; bytes -= 16, at += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), block);
  // 23 bytes: one store, then 7 from the block's start, 16 being a multiple of 4.
  std::memcpy(at, &block, bytes);  // the tail, fewer than 16 bytes, in pattern order
}

}  // namespace pikta::PIKTA_NS::array
