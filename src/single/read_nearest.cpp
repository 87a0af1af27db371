// The entries of the nearest single reads and the single reads at integer
// coordinates, of 2D, 3D and array images: 99 per variant, each a thin named
// instance of single::read_nearest.
#include "single/nearest.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

using single::ImageKind;
using single::Result;

#define PIKTA_READ_NEAREST_(mode, words, stem, kind, result, coord_type)                     \
  single::ResultVector<Result::result> PIKTA_ENTRY_NAME(stem, words, _transposed)(           \
      const ImageDescriptor* desc, coord_type coord) {                                      \
    return single::read_nearest<sampler::from_mode(mode), ImageKind::kind, Result::result>( \
        desc, coord);                                                                       \
  }

// Every nearest and integer-coordinate read of one image kind: float, signed
// and unsigned results, at float and at integer coordinates.
#define PIKTA_READ_NEAREST_KIND_(dim, kind)                                             \
  PIKTA_NEAREST_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_ff_, kind, f, __m128)        \
  PIKTA_NEAREST_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_if_, kind, i, __m128)        \
  PIKTA_NEAREST_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_uf_, kind, u, __m128)        \
  PIKTA_INTEGER_COORD_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_fi_, kind, f, __m128i) \
  PIKTA_INTEGER_COORD_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_ii_, kind, i, __m128i) \
  PIKTA_INTEGER_COORD_SAMPLERS(PIKTA_READ_NEAREST_, read_##dim##_ui_, kind, u, __m128i)

PIKTA_READ_NEAREST_KIND_(2d, image2d)
PIKTA_READ_NEAREST_KIND_(3d, image3d)
PIKTA_READ_NEAREST_KIND_(2d_arr, array)

}  // namespace pikta::PIKTA_NS
