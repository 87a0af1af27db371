// PLACEHOLDERS of the four- and eight-pixel reads of 2D images: trapping
// stand-ins under the final names, until these reads are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read4_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read4_2d_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read8_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_FLOAT_SAMPLERS, read8_2d_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
