// The run reads without a fast path: every group through the read4 of the
// same sampler and layout, called as the internal template, not the entry.
#include "array/by_groups.h"

namespace pikta::PIKTA_NS {

using array::read_array_by_groups;
PIKTA_RUN_LOOP_SAMPLERS(PIKTA_READ_ARRAY_ENTRIES, read_array_by_groups)

}  // namespace pikta::PIKTA_NS
