// The single-pixel writes of 2D and 3D images (1D and array images go through
// them too) and the pixel conversion.  Each converts one colour to four bytes
// and stores them as one 4-byte unit; none of them tests its coordinate.
#include "pixel/channels.h"
#include "pixel/write_address.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {
namespace {

using pixel::coord_address;

inline std::int32_t float_color_to_pixel(const ImageDescriptor* desc, __m128 color) {
  return pixel::float_to_pixel(color, pixel::WriteScale::from(desc->write_constants));
}

}  // namespace

// The 2D and the 3D write of one colour type: `to_pixel` turns `color` into
// the pixel's four bytes.
#define PIKTA_SINGLE_WRITES_(stem_2d, stem_3d, Color, to_pixel)                            \
  void PIKTA_ENTRY_NAME(stem_2d, clamp_none, _transposed)(const ImageDescriptor* desc,      \
                                                          Color color, __m128i coord) {     \
    simd::store_pixel(coord_address<2>(desc, coord), to_pixel);                             \
  }                                                                                         \
  void PIKTA_ENTRY_NAME(stem_3d, clamp_none, _transposed)(const ImageDescriptor* desc,      \
                                                          Color color, __m128i coord) {     \
    simd::store_pixel(coord_address<3>(desc, coord), to_pixel);                             \
  }

PIKTA_SINGLE_WRITES_(write_2d_fi_, write_3d_fi_, __m128, float_color_to_pixel(desc, color))
PIKTA_SINGLE_WRITES_(write_2d_ii_, write_3d_ii_, __m128i, pixel::signed_to_pixel(color))
PIKTA_SINGLE_WRITES_(write_2d_ui_, write_3d_ui_, __m128i, pixel::unsigned_to_pixel(color))

// The pixel that a single write of `color` would store, at `dst`; no
// descriptor, the WriteConstants pointer comes as an argument.
void PIKTA_ENTRY_NAME(convert_pixel, , _transposed)(const float* color, void* dst,
                                                    const void* write_constants) {
  simd::store_pixel(dst, pixel::float_to_pixel(_mm_loadu_ps(color),
                                               pixel::WriteScale::from(write_constants)));
}

}  // namespace pikta::PIKTA_NS
