// The entries of the four-pixel reads of 3D images, both layouts: each a thin
// named instance of batch3d::read4.
#include "tables/entries.h"

#include "batch3d/read4.h"

namespace pikta::PIKTA_NS {

#define PIKTA_READ4_3D_ENTRY_(mode, words, layout, layout_value)                                \
  pikta_float16 PIKTA_ENTRY_NAME(read4_3d_ff_, words, layout)(const ImageDescriptor* desc,      \
                                                              __m128 x, __m128 y, __m128 z) {   \
    return batch3d::read4<sampler::from_mode(mode), simd::Layout::layout_value>(desc, x, y, z); \
  }

PIKTA_FLOAT_SAMPLERS(PIKTA_READ4_3D_ENTRY_, , untransposed)
PIKTA_FLOAT_SAMPLERS(PIKTA_READ4_3D_ENTRY_, _transposed, transposed)

}  // namespace pikta::PIKTA_NS
