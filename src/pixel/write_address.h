// Where a write stores: data + 4 x + y row_pitch (+ z slice_pitch).
//
// On x86-64 the sum is formed in signed 64-bit arithmetic (the single writes
// sign-extend their 32-bit coordinates, the array writes take x and y at
// pointer width); on 32-bit x86 modulo 2^32 with the low 32 bits of each
// pitch.  Unsigned arithmetic at pointer width gives exactly both, and for
// every pixel inside the image the same address.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "simd/vec.h"

namespace pikta::PIKTA_NS::pixel {

using Word = std::uintptr_t;

inline std::int8_t* at_offset(const ImageDescriptor* desc, Word offset) {
  return reinterpret_cast<std::int8_t*>(reinterpret_cast<Word>(desc->data) + offset);
}

// Pixel x of row y.
inline std::int8_t* row_address(const ImageDescriptor* desc, std::intptr_t x, std::intptr_t y) {
  return at_offset(desc, 4 * Word(x) + Word(y) * Word(desc->row_pitch));
}

// Pixel x of row y of slice (or layer) z.
inline std::int8_t* slice_address(const ImageDescriptor* desc, std::intptr_t x, std::intptr_t y,
                                  std::intptr_t z) {
  return at_offset(desc, 4 * Word(x) + Word(y) * Word(desc->row_pitch) +
                             Word(z) * Word(desc->slice_pitch));
}

// The pixel that an integer coordinate names: x in lane 0, y in lane 1 and,
// for three dimensions, z or the layer in lane 2.  The other lanes are never
// looked at.
template <int dimensions>
inline std::int8_t* coord_address(const ImageDescriptor* desc, __m128i coord) {
  static_assert(dimensions == 2 || dimensions == 3);
  if constexpr (dimensions == 2) {
    return row_address(desc, simd::lane<0>(coord), simd::lane<1>(coord));
  } else {
    return slice_address(desc, simd::lane<0>(coord), simd::lane<1>(coord), simd::lane<2>(coord));
  }
}

}  // namespace pikta::PIKTA_NS::pixel
