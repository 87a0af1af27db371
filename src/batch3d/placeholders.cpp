// PLACEHOLDERS of the four-pixel reads of 3D images: trapping stand-ins under
// the final names, until these reads are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read4_3d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read4_3d_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
