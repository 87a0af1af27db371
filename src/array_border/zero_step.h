// The zero-step run: both steps are zero and the origin qualifies on both
// axes, so every item, padding included, is the one sample at the origin.
//
// The pixel-major read forms that sample inline with the single read's own
// code; the channel-major read calls the single read of its sampler.  Both
// give the same bits.  The sample is taken before the group count is looked
// at, so a run of count 0 still forms it (its texels lie inside the image)
// and then stores nothing.
#pragma once

#include <pikta/pikta.h>

#include "array_border/border_run.h"
#include "simd/group.h"
#include "single/linear.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS::array_border {

template <Layout L>
PIKTA_ALWAYS_INLINE void zero_step_run(const BorderRun<L>& run) {
  if constexpr (L == Layout::untransposed) {
    const __m128 v =
        single::linear::read<kSampler, single::linear::Kind::image2d>(run.desc, run.origin);
    run::store_repeated(run.out, 0, run.groups, simd::join_quarters(v, v, v, v));
  } else {
    const __m128 v =
        PIKTA_ENTRY_NAME(read_2d_ff_, unnormalized_linear_clamp, _transposed)(run.desc, run.origin);
    run::store_repeated(run.out, 0, run.groups,
                        simd::join_quarters(simd::broadcast<0>(v), simd::broadcast<1>(v),
                                            simd::broadcast<2>(v), simd::broadcast<3>(v)));
  }
}

}  // namespace pikta::PIKTA_NS::array_border
