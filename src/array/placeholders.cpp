// PLACEHOLDERS of the run reads (every sampler but unnormalized linear clamp):
// trapping stand-ins under the final names, until these reads are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_NEAREST_SAMPLERS, read_array_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_OTHER_LINEAR_SAMPLERS, read_array_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_NEAREST_SAMPLERS, read_array_2d_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_OTHER_LINEAR_SAMPLERS, read_array_2d_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
