// The entries of the four- and eight-pixel reads of 2D images, both layouts:
// each a thin named instance of batch2d::read4 or batch2d::read8.
#include "tables/entries.h"

#include "batch2d/read8.h"

namespace pikta::PIKTA_NS {

#define PIKTA_READ4_2D_ENTRY_(mode, words, layout, layout_value)                             \
  pikta_float16 PIKTA_ENTRY_NAME(read4_2d_ff_, words, layout)(const ImageDescriptor* desc,   \
                                                              __m128 x, __m128 y) {          \
    return batch2d::read4<sampler::from_mode(mode), simd::Layout::layout_value>(desc, x, y); \
  }
#define PIKTA_READ8_2D_ENTRY_(mode, words, layout, layout_value)                                \
  pikta_float32 PIKTA_ENTRY_NAME(read8_2d_ff_, words, layout)(const ImageDescriptor* desc,      \
                                                              pikta_float8 x, pikta_float8 y) { \
    return batch2d::read8<sampler::from_mode(mode), simd::Layout::layout_value>(desc, x, y);    \
  }

PIKTA_FLOAT_SAMPLERS(PIKTA_READ4_2D_ENTRY_, , untransposed)
PIKTA_FLOAT_SAMPLERS(PIKTA_READ4_2D_ENTRY_, _transposed, transposed)
PIKTA_FLOAT_SAMPLERS(PIKTA_READ8_2D_ENTRY_, , untransposed)
PIKTA_FLOAT_SAMPLERS(PIKTA_READ8_2D_ENTRY_, _transposed, transposed)

}  // namespace pikta::PIKTA_NS
