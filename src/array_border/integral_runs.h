// The integral runs: both axes qualify for stepping by whole texels, so the
// columns and rows of every item follow from the origin's taps and the
// integer steps.  Each path here is where its own kernel plugs in; until it
// does, the path computes its run with the general border loop, which stores
// the exact border sample of every item of any run.
#pragma once

#include "array_border/border_run.h"
#include "array_border/general_loop.h"
#include "array_border/selection.h"

namespace pikta::PIKTA_NS::array_border {

// Along one row pair (y step zero), k > 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void forward_row_run(const BorderRun<L>& run, const IntegralStart&) {
  general_loop(run);
}

// Along one row pair (y step zero), k < 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void backward_row_run(const BorderRun<L>& run, const IntegralStart&) {
  general_loop(run);
}

// Across rows (ky != 0) with k >= 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void plane_run_nonnegative_x(const BorderRun<L>& run, const IntegralStart&) {
  general_loop(run);
}

// Across rows (ky != 0) with k < 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void plane_run_negative_x(const BorderRun<L>& run, const IntegralStart&) {
  general_loop(run);
}

}  // namespace pikta::PIKTA_NS::array_border
