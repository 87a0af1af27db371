// The generic run loop and the entries of the run reads.
//
//   for_each_group(desc, start, count, out, origin, step, group)
//       every group of the run computed by group(desc, x, y) -> pikta_float16
//       from its four coordinates and stored in ascending order; with no group
//       it returns at once and reads nothing, not even the descriptor.
//       Returns 0, the result of every run read.  Mark a lambda passed as
//       `group` PIKTA_LAMBDA_INLINE: a call per group otherwise costs up to
//       a tenth of a linear group's time.
//
//   PIKTA_READ_ARRAY_ENTRIES(mode, words, fn)
//       the untransposed and the transposed read_array entry of one sampler,
//       each a call of fn<S, L>(desc, start, count, Output<L>, origin, step);
//       expand it over a sampler list with the family's template as `fn`.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "run/line.h"
#include "run/output.h"
#include "sampling/sampler.h"
#include "tables/entries.h"

namespace pikta::PIKTA_NS::run {

template <Layout L, class GroupFn>
PIKTA_ALWAYS_INLINE int for_each_group(const ImageDescriptor* desc, std::int32_t start, Count count,
                                       const Output<L>& out, __m128 origin, __m128 step,
                                       GroupFn group) {
  const Count groups = group_count(count);
  if (groups == 0) return 0;
  const Line line = Line::from(origin, step);
  __m128 t = first_indices(start, desc->read_constants);
  for (Count g = 0; g < groups; ++g) {
    out.store(g, group(desc, line.x(t), line.y(t)));
    t = next_indices(t, desc);
  }
  return 0;
}

}  // namespace pikta::PIKTA_NS::run

#define PIKTA_READ_ARRAY_ENTRIES(mode, words, fn)                                               \
  int PIKTA_ENTRY_NAME(read_array_2d_ff_, words, )(const ImageDescriptor* desc,                 \
                                                   std::int32_t start, std::uintptr_t count,    \
                                                   float* out, __m128 origin, __m128 step) {    \
    constexpr auto layout = ::pikta::PIKTA_NS::simd::Layout::untransposed;                      \
    return fn<::pikta::sampler::from_mode(mode), layout>(                                       \
        desc, start, count, ::pikta::PIKTA_NS::run::Output<layout>{out}, origin, step);         \
  }                                                                                             \
  int PIKTA_ENTRY_NAME(read_array_2d_ff_, words, _transposed)(                                  \
      const ImageDescriptor* desc, std::int32_t start, std::uintptr_t count, float* out_r,      \
      float* out_g, float* out_b, float* out_a, __m128 origin, __m128 step) {                   \
    constexpr auto layout = ::pikta::PIKTA_NS::simd::Layout::transposed;                        \
    return fn<::pikta::sampler::from_mode(mode), layout>(                                       \
        desc, start, count, ::pikta::PIKTA_NS::run::Output<layout>{out_r, out_g, out_b, out_a}, \
        origin, step);                                                                          \
  }
