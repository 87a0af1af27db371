// The array writes: a run of `count` adjacent pixels of one row, from
// pixel-major colours or from four channel arrays.  The pixels before the
// first 16-byte boundary of the run are stored one at a time, then groups of
// four with aligned 16-byte stores, then the rest one at a time.  Single
// pixels take the lower bound of the clamp first, groups the order of their
// build (pixel/channels.h), so a NaN channel shows which pixels were grouped.
#include <algorithm>

#include "pixel/groups.h"
#include "pixel/write_address.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {
namespace {

using pixel::Layout;
using Word = std::uintptr_t;  // pixel counts and indices, at pointer width

// Pixel-major colours: pixel i is the four floats at 16 i bytes (16-byte
// aligned, like the whole array).
struct PixelMajorColors {
  static constexpr Layout layout = Layout::untransposed;
  const float* pixels;

  __m128 pixel(Word i) const { return _mm_load_ps(pixels + 4 * i); }

  template <class Convert>
  __m128i group(Word i, const Convert& convert) const {
    return convert(pixel(i), pixel(i + 1), pixel(i + 2), pixel(i + 3));
  }
};

// Channel-major colours: pixel i is element i of each of the four arrays.  A
// group starts at any element, so its loads need no alignment.
struct ChannelMajorColors {
  static constexpr Layout layout = Layout::transposed;
  const float* red;
  const float* green;
  const float* blue;
  const float* alpha;

  __m128 pixel(Word i) const { return _mm_setr_ps(red[i], green[i], blue[i], alpha[i]); }

  template <class Convert>
  __m128i group(Word i, const Convert& convert) const {
    return convert(_mm_loadu_ps(red + i), _mm_loadu_ps(green + i), _mm_loadu_ps(blue + i),
                   _mm_loadu_ps(alpha + i));
  }
};

// How many pixels of the run starting at `first` lie before its first 16-byte
// boundary: all of them when the run never reaches one, or when `first` is not
// a multiple of 4 and so can never be moved onto one.
inline Word pixels_before_boundary(const std::int8_t* first, Word count) {
  const Word address = reinterpret_cast<Word>(first);
  if (address % 4 != 0) return count;
  return std::min<Word>((0 - address) % 16 / 4, count);
}

template <class Colors>
inline int write_array(const ImageDescriptor* desc, std::intptr_t x, std::intptr_t y, Word count,
                       const Colors& colors) {
  std::int8_t* const first = simd::pixel_address(desc, x, y);
  const auto convert = pixel::GroupConversion<Colors::layout>::from(desc->write_constants);
  const auto store_single = [&](Word i) {
    simd::store_pixel(first + 4 * i, pixel::float_to_pixel(colors.pixel(i), convert.scale));
  };

  const Word head = pixels_before_boundary(first, count);
  Word i = 0;
  for (; i < head; ++i) store_single(i);
  for (; count - i >= 4; i += 4) simd::store_aligned(first + 4 * i, colors.group(i, convert));
  for (; i < count; ++i) store_single(i);
  return 1;
}

}  // namespace

int PIKTA_ENTRY_NAME(write_array_2d_fi_, clamp_none, )(const ImageDescriptor* desc,
                                                       std::intptr_t x, std::intptr_t y,
                                                       std::uintptr_t count, const float* src) {
  return write_array(desc, x, y, count, PixelMajorColors{src});
}

int PIKTA_ENTRY_NAME(write_array_2d_fi_, clamp_none, _transposed)(
    const ImageDescriptor* desc, std::intptr_t x, std::intptr_t y, std::uintptr_t count,
    const float* src_r, const float* src_g, const float* src_b, const float* src_a) {
  return write_array(desc, x, y, count, ChannelMajorColors{src_r, src_g, src_b, src_a});
}

// The eight-pixel array write of either layout has nothing to do and reports
// success; the untransposed one is in no table.
int PIKTA_ENTRY_NAME(write8_array_2d_fi_, clamp_none, )() { return 1; }
int PIKTA_ENTRY_NAME(write8_array_2d_fi_, clamp_none, _transposed)() { return 1; }

}  // namespace pikta::PIKTA_NS
