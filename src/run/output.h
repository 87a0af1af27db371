// Where a run read stores its groups, in either layout.
//
// Output<untransposed> is the one pixel-major buffer `out`: group g fills the
// 64 bytes from out + 16 g floats, item k as R, G, B, A at 16 k bytes on.
// Output<transposed> is the four channel arrays: group g fills the 16 bytes
// from plane + 4 g floats of each, item k in float k.  Every pointer is
// 16-byte aligned and every store is an aligned 16-byte store.
//
//   out.store(g, group)                 group g as a read4 returns it in L
//   store_zeros(out, first, end)        groups first to end - 1 as +0.0
//   store_repeated(out, first, end, v)  groups first to end - 1 all equal v
//
// The entries of a run family take these from the slot's arguments.
#pragma once

#include <pikta/pikta.h>

#include "run/line.h"
#include "simd/group.h"

namespace pikta::PIKTA_NS::run {

using simd::Layout;

template <Layout L>
struct Output;

template <>
struct Output<Layout::untransposed> {
  float* out;

  PIKTA_ALWAYS_INLINE void store(Count g, pikta_float16 group) const {
    float* at = out + 16 * g;
    _mm_store_ps(at, simd::quarter<0>(group));
    _mm_store_ps(at + 4, simd::quarter<1>(group));
    _mm_store_ps(at + 8, simd::quarter<2>(group));
    _mm_store_ps(at + 12, simd::quarter<3>(group));
  }
};

template <>
struct Output<Layout::transposed> {
  float* red;
  float* green;
  float* blue;
  float* alpha;

  PIKTA_ALWAYS_INLINE void store(Count g, pikta_float16 group) const {
    _mm_store_ps(red + 4 * g, simd::quarter<0>(group));
    _mm_store_ps(green + 4 * g, simd::quarter<1>(group));
    _mm_store_ps(blue + 4 * g, simd::quarter<2>(group));
    _mm_store_ps(alpha + 4 * g, simd::quarter<3>(group));
  }
};

template <Layout L>
PIKTA_ALWAYS_INLINE void store_repeated(const Output<L>& out, Count first, Count end,
                                        pikta_float16 group) {
  for (Count g = first; g < end; ++g) out.store(g, group);
}

template <Layout L>
PIKTA_ALWAYS_INLINE void store_zeros(const Output<L>& out, Count first, Count end) {
  store_repeated(out, first, end, pikta_float16(0.0f));
}

}  // namespace pikta::PIKTA_NS::run
