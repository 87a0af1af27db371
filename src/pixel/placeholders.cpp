// PLACEHOLDERS of the writes and the pixel conversion: trapping stand-ins
// under the final names, removed as the functions are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write4_2d_fi_, )
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write8_2d_fi_, )
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_array_2d_fi_, )
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write8_array_2d_fi_, )
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write4_2d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write8_2d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_array_2d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write8_array_2d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_2d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_3d_fi_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_2d_ii_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_3d_ii_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_2d_ui_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_WRITE_SAMPLER, write_3d_ui_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_NO_SAMPLER, convert_pixel, _transposed)

}  // namespace pikta::PIKTA_NS
