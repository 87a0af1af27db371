// PLACEHOLDERS of the single-pixel reads: trapping stand-ins under the final
// names, removed family by family as the reads are built.
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

// Linear reads.
PIKTA_PLACEHOLDERS(PIKTA_EDGE_COPY_SAMPLER, read_2d_ff_, )
PIKTA_PLACEHOLDERS(PIKTA_LINEAR_CLAMP_SAMPLERS, read_1d_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_LINEAR_SAMPLERS, read_2d_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_LINEAR_SAMPLERS, read_3d_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_LINEAR_CLAMP_SAMPLERS, read_1d_arr_ff_, _transposed)
PIKTA_PLACEHOLDERS(PIKTA_LINEAR_SAMPLERS, read_2d_arr_ff_, _transposed)

}  // namespace pikta::PIKTA_NS
