// The linear single reads of 1D and 2D images: the eight bilinear 2D reads
// (1D images use them as images of height 1), the two 1D clamp reads, and the
// untransposed copy of the unnormalized clamp_edge read, which has no slot and
// which the untransposed run read of that sampler calls.
#include "single/linear.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_LINEAR_SAMPLERS(PIKTA_LINEAR_READ_ENTRY, read_2d_ff_, _transposed, image2d)
PIKTA_EDGE_COPY_SAMPLER(PIKTA_LINEAR_READ_ENTRY, read_2d_ff_, , image2d)
PIKTA_LINEAR_CLAMP_SAMPLERS(PIKTA_LINEAR_READ_ENTRY, read_1d_ff_, _transposed, image1d_clamp)

}  // namespace pikta::PIKTA_NS
