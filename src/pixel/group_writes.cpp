// The four- and eight-pixel writes: colours of four or eight adjacent pixels of
// one row, converted in groups of four and stored with unaligned 16-byte
// stores.
#include "pixel/groups.h"
#include "pixel/write_address.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {
namespace {

using pixel::Layout;

template <Layout layout>
inline void write_group(const ImageDescriptor* desc, __m128i coord, __m128 v0, __m128 v1,
                        __m128 v2, __m128 v3) {
  const auto convert = pixel::GroupConversion<layout>::from(desc->write_constants);
  simd::store_unaligned(pixel::coord_address<2>(desc, coord), convert(v0, v1, v2, v3));
}

}  // namespace

void PIKTA_ENTRY_NAME(write4_2d_fi_, clamp_none, )(const ImageDescriptor* desc, __m128 pixel0,
                                                   __m128 pixel1, __m128 pixel2, __m128 pixel3,
                                                   __m128i coord) {
  write_group<Layout::untransposed>(desc, coord, pixel0, pixel1, pixel2, pixel3);
}

// Kept out of line: the transposed eight-pixel write calls it twice.
__attribute__((noinline)) void PIKTA_ENTRY_NAME(write4_2d_fi_, clamp_none, _transposed)(
    const ImageDescriptor* desc, __m128 red, __m128 green, __m128 blue, __m128 alpha,
    __m128i coord) {
  write_group<Layout::transposed>(desc, coord, red, green, blue, alpha);
}

// Pair k holds pixel x + k in lanes 0-3 and pixel x + k + 4 in lanes 4-7: two
// groups of four, stored side by side.
void PIKTA_ENTRY_NAME(write8_2d_fi_, clamp_none, )(pikta_float8 pair0, pikta_float8 pair1,
                                                   pikta_float8 pair2, pikta_float8 pair3,
                                                   const ImageDescriptor* desc, __m128i coord) {
  using simd::high_half;
  using simd::low_half;
  const auto convert = pixel::GroupConversion<Layout::untransposed>::from(desc->write_constants);
  std::int8_t* const at = pixel::coord_address<2>(desc, coord);
  simd::store_unaligned(at, convert(low_half(pair0), low_half(pair1), low_half(pair2),
                                    low_half(pair3)));
  simd::store_unaligned(at + 16, convert(high_half(pair0), high_half(pair1), high_half(pair2),
                                         high_half(pair3)));
}

// Two transposed four-pixel writes: lanes 0-3 at x, then lanes 4-7 at x + 4
// (the second call is the last thing the function does, a tail call).
void PIKTA_ENTRY_NAME(write8_2d_fi_, clamp_none, _transposed)(pikta_float8 red, pikta_float8 green,
                                                              pikta_float8 blue,
                                                              pikta_float8 alpha,
                                                              const ImageDescriptor* desc,
                                                              __m128i coord) {
  using simd::high_half;
  using simd::low_half;
  // Only the upper halves need to live across the first call.
  const __m128 red_high = high_half(red), green_high = high_half(green);
  const __m128 blue_high = high_half(blue), alpha_high = high_half(alpha);
  PIKTA_ENTRY_NAME(write4_2d_fi_, clamp_none, _transposed)
  (desc, low_half(red), low_half(green), low_half(blue), low_half(alpha), coord);
  PIKTA_ENTRY_NAME(write4_2d_fi_, clamp_none, _transposed)
  (desc, red_high, green_high, blue_high, alpha_high,
   _mm_add_epi32(coord, _mm_setr_epi32(4, 0, 0, 0)));
}

}  // namespace pikta::PIKTA_NS
