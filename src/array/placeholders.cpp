// PLACEHOLDERS of the run reads still to be built (nearest clamp): trapping
// stand-ins under the final names.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_NEAREST_CLAMP_SAMPLERS, read_array_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_NEAREST_CLAMP_SAMPLERS, read_array_2d_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
