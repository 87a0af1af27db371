// The run reads without a fast path: every group through the read4 of the
// same sampler and layout, called as the internal template, not the entry.
#include "batch2d/read4.h"
#include "run/loop.h"

namespace pikta::PIKTA_NS {
namespace {

template <sampler::Sampler S, simd::Layout L>
int read_array_by_groups(const ImageDescriptor* desc, std::int32_t start, run::Count count,
                         const run::Output<L>& out, __m128 origin, __m128 step) {
  return run::for_each_group(desc, start, count, out, origin, step,
                             [](const ImageDescriptor* d, __m128 x, __m128 y) {
                               return batch2d::read4<S, L>(d, x, y);
                             });
}

}  // namespace

PIKTA_RUN_LOOP_SAMPLERS(PIKTA_READ_ARRAY_ENTRIES, read_array_by_groups)

}  // namespace pikta::PIKTA_NS
