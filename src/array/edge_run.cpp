// The unnormalized linear clamp_edge run reads of both layouts: the run
// engine of edge_run.h behind the two entries.
#include "array/edge_run.h"
#include "run/loop.h"

namespace pikta::PIKTA_NS {

PIKTA_UNNORMALIZED_LINEAR_CLAMP_EDGE_SAMPLER(PIKTA_READ_ARRAY_ENTRIES, edge_run::read_array)

}  // namespace pikta::PIKTA_NS
