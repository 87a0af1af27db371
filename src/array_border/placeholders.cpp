// PLACEHOLDERS of the unnormalized linear clamp run reads: trapping stand-ins
// under the final names, until these reads are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_PLACEHOLDERS(PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER, read_array_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER, read_array_2d_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
