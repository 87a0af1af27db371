// The integral runs: both axes qualify for stepping by whole texels, so the
// columns and rows of every item follow from the origin's taps and the
// integer steps (row_runs.h, runs_2d.h).
#pragma once

#include "array_border/border_run.h"
#include "array_border/row_runs.h"
#include "array_border/runs_2d.h"
#include "array_border/selection.h"

namespace pikta::PIKTA_NS::array_border {

// Along one row pair (y step zero), k > 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void forward_row_run(const BorderRun<L>& run, const IntegralStart& s) {
  forward_row_steps(IntegralRun<L>::of(run, s));
}

// Along one row pair (y step zero), k < 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void backward_row_run(const BorderRun<L>& run, const IntegralStart& s) {
  backward_row_steps(IntegralRun<L>::of(run, s));
}

// Across rows (ky != 0) with k >= 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void plane_run_nonnegative_x(const BorderRun<L>& run, const IntegralStart& s) {
  run_2d_rightward(IntegralRun<L>::of(run, s));
}

// Across rows (ky != 0) with k < 0.
template <Layout L>
PIKTA_ALWAYS_INLINE void plane_run_negative_x(const BorderRun<L>& run, const IntegralStart& s) {
  run_2d_leftward(IntegralRun<L>::of(run, s));
}

}  // namespace pikta::PIKTA_NS::array_border
