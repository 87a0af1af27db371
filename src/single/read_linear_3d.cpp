// The trilinear single reads of 3D images.
#include "single/linear.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_LINEAR_SAMPLERS(PIKTA_LINEAR_READ_ENTRY, read_3d_ff_, _transposed, image3d)

}  // namespace pikta::PIKTA_NS
