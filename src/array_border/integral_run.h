// What the integral border runs share: the row runs and the 2D runs, whose
// steps are whole texels on both axes.
//
// Every item of such a run has the weights a and b of the origin, and its taps
// are the origin's moved by whole texels: lane j of group g has its left tap
// at column x0 + k (4g + j) and its top row at y0 + ky (4g + j).  These runs
// never form a coordinate for an item they compute themselves.  They zero-fill
// the groups that lie wholly outside, hand the groups that touch an edge to
// the four-pixel read of the sampler (whose every lane is the border sample at
// its own coordinate), and compute the groups whose taps all lie inside in
// two passes over the output: the first stores each item's value on its top
// row, the second reads it back and blends the bottom row in.
//
// Row values, per channel:
//   - exact x: the texel converted (byte x snorm_scale, then the maximum with
//     snorm_min);
//   - conversion first (row runs of one column per item): both texels
//     converted, then c0 + a (c1 - c0);
//   - integer domain (every other run with x not exact): both bytes raised to
//     at least snorm_byte_min (-128 counts as -127), then
//     (q0 + a (q1 - q0)) x snorm_scale, with no maximum after it.
// The two-pass blend then forms v + b (u - v).  These values can differ from
// the border sample at an item's own coordinate in the last bits; the
// difference grows with the coordinate's magnitude, where the item's own
// fraction drifts from the origin's.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "array_border/border_run.h"
#include "array_border/selection.h"
#include "batch2d/read4.h"
#include "group/floats.h"
#include "run/line.h"
#include "run/output.h"
#include "run/texel_items.h"
#include "run/texel_windows.h"
#include "simd/pixel_address.h"

namespace pikta::PIKTA_NS::array_border {

using Group = pikta_float16;

// A run on which both axes step by whole texels, with the quantities of its
// origin.
template <Layout L>
struct IntegralRun : BorderRun<L> {
  std::int32_t k, ky;          // the steps as integers
  std::int32_t x0, y0;         // left tap and top row of item `start`
  std::int32_t width, height;  // max_coord + 1 on x and, for a 2D run, y
  float a, b;                  // the weights of the origin
  bool exact_x, exact_y;       // the two taps of the axis coincide

  std::int32_t dx() const { return exact_x ? 0 : 1; }
  std::int32_t dy() const { return exact_y ? 0 : 1; }

  PIKTA_ALWAYS_INLINE static IntegralRun of(const BorderRun<L>& run, const IntegralStart& s) {
    return {run,      s.k, s.ky, s.first_column, s.first_row, s.width,
            s.height, s.a, s.b,  s.exact_x,      s.exact_y};
  }
};

// ---- row values -----------------------------------------------------------------

// The constants of the row values: the texel forms' entries and the origin's
// weights, in every float of a group.
struct RowConstants {
  run::ItemConstants texel;
  Group a;  // the x weight
  Group b;  // the y weight

  template <Layout L>
  PIKTA_ALWAYS_INLINE static RowConstants from(const IntegralRun<L>& r) {
    return {run::ItemConstants::from(r.desc), Group(r.a), Group(r.b)};
  }
};

// ---- groups of the output ---------------------------------------------------------

// The value that pass 1 stored for group g, read back.
PIKTA_ALWAYS_INLINE Group stored_group(const run::Output<Layout::untransposed>& out, run::Count g) {
  const float* at = out.out + 16 * g;
  return simd::join_quarters(_mm_load_ps(at), _mm_load_ps(at + 4), _mm_load_ps(at + 8),
                             _mm_load_ps(at + 12));
}

PIKTA_ALWAYS_INLINE Group stored_group(const run::Output<Layout::transposed>& out, run::Count g) {
  return simd::join_quarters(_mm_load_ps(out.red + 4 * g), _mm_load_ps(out.green + 4 * g),
                             _mm_load_ps(out.blue + 4 * g), _mm_load_ps(out.alpha + 4 * g));
}

// Pass 2 on group g: v + b (u - v), v read back, u the bottom row's value.
// A bottom row outside the image has u = 0, which gives v - b v bit for bit.
// The passes hold the output pointers in a local copy of the run's Output:
// a vector store may alias anything, so pointers read through the run would
// be loaded again after every store.
template <Layout L>
PIKTA_ALWAYS_INLINE void blend_bottom_row(const run::Output<L>& out, run::Count g, Group u,
                                          const RowConstants& c) {
  out.store(g, group::lerp(stored_group(out, g), u, c.b));
}

// The float indices of group g: start + 4g + lane_index in wrapping 32-bit
// arithmetic, converted.
template <Layout L>
PIKTA_ALWAYS_INLINE __m128 item_indices(const IntegralRun<L>& r, run::Count g) {
  const auto first = static_cast<std::uint32_t>(r.start) + 4u * static_cast<std::uint32_t>(g);
  return run::first_indices(static_cast<std::int32_t>(first), r.desc->read_constants);
}

// A head or tail group: the four-pixel read at each item's own coordinate.
// A row run keeps every item on the origin's y.
enum class Rows { one, stepped };

template <Rows rows, Layout L>
PIKTA_ALWAYS_INLINE void store_edge_group(const IntegralRun<L>& r, run::Count g) {
  const run::Line line = run::Line::from(r.origin, r.step);
  const __m128 t = item_indices(r, g);
  const __m128 y = rows == Rows::one ? line.oy : line.y(t);
  r.out.store(g, batch2d::read4<kSampler, L>(r.desc, line.x(t), y));
}

template <Layout L>
PIKTA_ALWAYS_INLINE void store_zero_group(const IntegralRun<L>& r, run::Count g) {
  r.out.store(g, Group(0.0f));
}

// The first texel of row y, and the texel `x` columns on from `row`.
PIKTA_ALWAYS_INLINE const std::int8_t* row_start(const ImageDescriptor* desc, std::int32_t y) {
  return simd::pixel_address(desc, 0, y);
}

PIKTA_ALWAYS_INLINE const std::int8_t* texel_in_row(const std::int8_t* row, std::int32_t x) {
  return reinterpret_cast<const std::int8_t*>(reinterpret_cast<std::uintptr_t>(row) +
                                              simd::pixel_offset(x, 4));
}

}  // namespace pikta::PIKTA_NS::array_border
