// Where a pixel lies: data + 4 x + y row_pitch + z slice_pitch, for reads and
// writes alike.
//
// On x86-64 the indices are sign-extended and the pitches are signed 64-bit
// numbers.  On 32-bit x86 the sum is formed modulo 2^32 with the low 32 bits
// of each pitch and the indices taken as unsigned; for every pixel inside the
// image both give the same address.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::simd {

// index x pitch as a byte offset: a signed 64-bit product on x86-64; on 32-bit
// x86 the index taken as unsigned times the low 32 bits of the pitch, modulo
// 2^32.  Also the distance between two pixels whose indices differ by a
// (possibly negative) `index`.
inline std::uintptr_t pixel_offset(std::intptr_t index, std::int64_t pitch) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(static_cast<std::int64_t>(index) * pitch);
#else
  return static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(pitch);
#endif
}

// Pixel x of row y of slice (or layer) z.
inline std::int8_t* pixel_address(const ImageDescriptor* desc, std::intptr_t x, std::intptr_t y,
                                  std::intptr_t z = 0) {
  const auto base = reinterpret_cast<std::uintptr_t>(desc->data);
  return reinterpret_cast<std::int8_t*>(base + pixel_offset(x, 4) +
                                        pixel_offset(y, desc->row_pitch) +
                                        pixel_offset(z, desc->slice_pitch));
}

}  // namespace pikta::PIKTA_NS::simd
