// The entries of the unnormalized linear clamp run reads, both layouts: the
// whole-run choice, then exactly one path, then 0.
#include "tables/entries.h"

#include "array_border/border_run.h"
#include "array_border/fractional_row_runs.h"
#include "array_border/general_loop.h"
#include "array_border/integral_runs.h"
#include "array_border/selection.h"
#include "array_border/zero_step.h"

namespace pikta::PIKTA_NS {

namespace array_border {

template <Layout L>
PIKTA_ALWAYS_INLINE int read_border_run(const ImageDescriptor* desc, std::int32_t start,
                                        run::Count count, const run::Output<L>& out,
                                        __m128 origin, __m128 step) {
  const BorderRun<L> run{desc, start, run::group_count(count), out, origin, step};
  const Choice choice = choose(desc, start, count, origin, step);
  switch (choice.path) {
    case Path::zero_fill: run::store_zeros(out, 0, run.groups); break;
    case Path::zero_step: zero_step_run(run); break;
    case Path::general_loop: general_loop(run); break;
    case Path::forward_row: forward_row_run(run, choice.integral); break;
    case Path::backward_row: backward_row_run(run, choice.integral); break;
    case Path::plane_nonnegative_x: plane_run_nonnegative_x(run, choice.integral); break;
    case Path::plane_negative_x: plane_run_negative_x(run, choice.integral); break;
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

#define PIKTA_BORDER_RUN_ENTRY_(mode, words, ...)                                               \
  int PIKTA_ENTRY_NAME(read_array_2d_ff_, words, )(const ImageDescriptor* desc,                \
                                                   std::int32_t start, std::uintptr_t count,    \
                                                   float* out, __m128 origin, __m128 step) {    \
    static_assert(sampler::from_mode(mode).address == array_border::kSampler.address);          \
    return array_border::read_border_run<simd::Layout::untransposed>(desc, start, count, {out}, \
                                                                     origin, step);             \
  }                                                                                             \
  int PIKTA_ENTRY_NAME(read_array_2d_ff_, words, _transposed)(                                 \
      const ImageDescriptor* desc, std::int32_t start, std::uintptr_t count, float* out_r,      \
      float* out_g, float* out_b, float* out_a, __m128 origin, __m128 step) {                   \
    return array_border::read_border_run<simd::Layout::transposed>(                             \
        desc, start, count, {out_r, out_g, out_b, out_a}, origin, step);                        \
  }

PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER(PIKTA_BORDER_RUN_ENTRY_)

}  // namespace pikta::PIKTA_NS
