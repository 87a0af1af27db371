// A run read that computes every group by the read4 of its sampler and
// layout, inlined: the whole of the common run reads, and the general path
// of the runs with fast paths.
#pragma once

#include "batch2d/read4.h"
#include "run/loop.h"

namespace pikta::PIKTA_NS::array {

template <sampler::Sampler S, simd::Layout L>
PIKTA_ALWAYS_INLINE int read_array_by_groups(const ImageDescriptor* desc, std::int32_t start,
                                             run::Count count, const run::Output<L>& out,
                                             __m128 origin, __m128 step) {
  return run::for_each_group(desc, start, count, out, origin, step,
                             [](const ImageDescriptor* d, __m128 x, __m128 y)
                                 PIKTA_LAMBDA_INLINE { return batch2d::read4<S, L>(d, x, y); });
}

}  // namespace pikta::PIKTA_NS::array
