// The entries of the unnormalized linear clamp run reads, both layouts: the
// whole-run choice, then exactly one path, then 0.
#include "array_border/border_run.h"
#include "array_border/fractional_row_runs.h"
#include "array_border/general_loop.h"
#include "array_border/row_runs.h"
#include "array_border/runs_2d.h"
#include "array_border/selection.h"
#include "array_border/zero_step.h"
#include "run/loop.h"

namespace pikta::PIKTA_NS {

namespace array_border {

template <sampler::Sampler S, Layout L>
int read_border_run(const ImageDescriptor* desc, std::int32_t start, run::Count count,
                    const run::Output<L>& out, __m128 origin, __m128 step) {
  static_assert(S.address == kSampler.address && S.linear == kSampler.linear &&
                    S.normalized == kSampler.normalized,
                "the border runs of unnormalized linear clamp");
  const BorderRun<L> run{desc, start, run::group_count(count), out, origin, step};
  const Choice choice = choose(desc, start, count, origin, step);
  switch (choice.path) {
    case Path::zero_fill: run::store_zeros(out, 0, run.groups); break;
    case Path::zero_step: zero_step_run(run); break;
    case Path::general_loop: general_loop(run); break;
    // The integral runs: whole-texel steps along a row pair (k > 0, k < 0) or
    // across rows (k >= 0, k < 0), from the origin's taps.
    case Path::forward_row: forward_row_steps(IntegralRun<L>::of(run, choice.integral)); break;
    case Path::backward_row: backward_row_steps(IntegralRun<L>::of(run, choice.integral)); break;
    case Path::plane_nonnegative_x:
      run_2d_rightward(IntegralRun<L>::of(run, choice.integral));
      break;
    case Path::plane_negative_x: run_2d_leftward(IntegralRun<L>::of(run, choice.integral)); break;
    case Path::leftward_fractional_row:
      fractional_row_run<L, Direction::leftward>(run, choice.row);
      break;
    case Path::rightward_fractional_row:
      fractional_row_run<L, Direction::rightward>(run, choice.row);
      break;
  }
  return 0;
}

}  // namespace array_border

PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER(PIKTA_READ_ARRAY_ENTRIES, array_border::read_border_run)

}  // namespace pikta::PIKTA_NS
