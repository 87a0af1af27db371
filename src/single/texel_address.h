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

inline const std::int8_t* texel_address(const ImageDescriptor* desc, std::int32_t x,
                                        std::int32_t y, std::int32_t z = 0) {
  const auto base = reinterpret_cast<std::uintptr_t>(desc->data);
#if defined(__x86_64__)
  const std::int64_t offset = 4 * static_cast<std::int64_t>(x) + y * desc->row_pitch +
                              z * desc->slice_pitch;
  return reinterpret_cast<const std::int8_t*>(base + static_cast<std::uintptr_t>(offset));
#else
  const std::uint32_t offset = 4u * static_cast<std::uint32_t>(x) +
                               static_cast<std::uint32_t>(y) *
                                   static_cast<std::uint32_t>(desc->row_pitch) +
                               static_cast<std::uint32_t>(z) *
                                   static_cast<std::uint32_t>(desc->slice_pitch);
  return reinterpret_cast<const std::int8_t*>(base + offset);
#endif
}

}  // namespace pikta::PIKTA_NS::single
