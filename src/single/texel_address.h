// Where a texel lies: data + 4 x + y row_pitch + z slice_pitch.
//
// On x86-64 the indices are sign-extended and the pitches are signed 64-bit
// numbers.  On 32-bit x86 the sum is formed modulo 2^32 with the low 32 bits
// of each pitch and the row and slice indices taken as unsigned; for every
// texel inside the image both give the same address.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/variant.h"

namespace pikta::PIKTA_NS::single {

// index x pitch as a byte offset from `data`: a signed 64-bit product on
// x86-64; on 32-bit x86 the index taken as unsigned times the low 32 bits of
// the pitch, modulo 2^32.  Also the distance between a first and a second
// texel of a linear read, where the index is the (possibly negative)
// difference of the two indices.
inline std::uintptr_t texel_offset(std::int32_t index, std::int64_t pitch) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(static_cast<std::int64_t>(index) * pitch);
#else
  return static_cast<std::uint32_t>(index) * static_cast<std::uint32_t>(pitch);
#endif
}

inline const std::int8_t* texel_address(const ImageDescriptor* desc, std::int32_t x,
                                        std::int32_t y, std::int32_t z = 0) {
  const auto base = reinterpret_cast<std::uintptr_t>(desc->data);
  return reinterpret_cast<const std::int8_t*>(base + texel_offset(x, 4) +
                                              texel_offset(y, desc->row_pitch) +
                                              texel_offset(z, desc->slice_pitch));
}

}  // namespace pikta::PIKTA_NS::single
