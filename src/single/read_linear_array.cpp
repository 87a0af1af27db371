// The linear single reads of array images: the eight bilinear 2D-array reads
// (1D-array images use them as images of height 1) and the two 1D-array clamp
// reads.  Each filters within the one layer that coordinate lane 2 selects.
#include "single/linear.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS {

PIKTA_LINEAR_SAMPLERS(PIKTA_LINEAR_READ_ENTRY, read_2d_arr_ff_, _transposed, array2d)
PIKTA_LINEAR_CLAMP_SAMPLERS(PIKTA_LINEAR_READ_ENTRY, read_1d_arr_ff_, _transposed, array1d_clamp)

}  // namespace pikta::PIKTA_NS
