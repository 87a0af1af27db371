// The integral 2D runs: k whole columns (any sign, 0 included) and ky whole
// rows (not 0) per item.
//
// Phases, in order, each taking groups from the front of what is left:
//   1. zeros by rows: every row of the group beyond the edge where the run
//      enters vertically (above the image when ky > 0, below it when ky < 0);
//   2. zeros by columns: every column beyond the entering side edge (left of
//      column 0 when k >= 0, right of column W - 1 when k < 0);
//   3. head: groups whose lane 0 still reaches over an entering edge, by the
//      four-pixel read; while that holds when k >= 0, once when k < 0 (then
//      every group lies at least four columns beyond the one before);
//   4. the two-pass blend over the groups whose sixteen taps lie inside;
//   5. tail: by the four-pixel read while lane 0 has passed neither far
//      edge, while that holds when k >= 0, once when k < 0;
//   6. trailing zeros.
// The tests look only at the extreme taps of a group: with k >= 0 lane 0
// holds the smallest columns and lane 3 the largest, with k < 0 the other way
// round; likewise the rows with the sign of ky.
//
// Each blend item reads one texel (x exact) or one 8-byte pair per row; the
// four items of a group lie 4k + ky row_pitch bytes apart.  Its values are
// the converted texel (x exact) or the integer-domain interpolation, for every
// k, then the blend of the two rows.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "array_border/integral_run.h"

namespace pikta::PIKTA_NS::array_border {

// The tests of one axis on the taps of lane 0 (position p) of a group, for a
// step `step` per item that is negative when `descending`; `d` is the offset
// of the second tap and `extent` W or H.
template <bool descending>
struct AxisTests {
  std::int32_t step;
  std::int32_t d;
  std::int32_t extent;

  // Every tap of the group lies beyond the entering edge.
  bool before_image(std::int32_t p) const {
    return descending ? p + 3 * step >= extent : p + 3 * step + d < 0;
  }
  // Lane 0's tap on the entering side lies beyond that edge.
  bool over_entry_edge(std::int32_t p) const { return descending ? p + d >= extent : p < 0; }
  // Lane 3's tap on the leaving side lies inside.
  bool last_lane_inside(std::int32_t p) const {
    return descending ? p + 3 * step >= 0 : p + 3 * step + d < extent;
  }
  // Lane 0 has not yet passed the leaving edge.
  bool short_of_far_edge(std::int32_t p) const { return descending ? p + d >= 0 : p < extent; }
};

// The items' values on the rows at `at`: one texel (x exact) or one pair each,
// `item_stride` bytes apart.
template <Layout L, bool exact>
PIKTA_ALWAYS_INLINE Group value_2d(const std::int8_t* at, std::intptr_t item_stride,
                                   const RowConstants& c) {
  constexpr run::TexelForm form = exact ? run::TexelForm::plain : run::TexelForm::integer;
  return run::row_values<form, L>(run::strided_window<!exact>(at, item_stride), c.a, c.texel);
}

template <Layout L, bool leftward, bool upward, bool exact>
PIKTA_ALWAYS_INLINE void run_2d_case(const IntegralRun<L>& r) {
  const AxisTests<leftward> columns{r.k, r.dx(), r.width};
  const AxisTests<upward> rows{r.ky, r.dy(), r.height};
  const run::Count groups = r.groups;
  run::Count g = 0;
  std::int32_t x = r.x0, y = r.y0;
  auto next = [&] {
    ++g;
    x += 4 * r.k;
    y += 4 * r.ky;
  };
  auto zero_while = [&](auto test) {
    while (g < groups && test()) {
      store_zero_group(r, g);
      next();
    }
  };
  // Edge groups, one at most for a leftward run, else while the test holds.
  auto edge_groups = [&](auto test) {
    if (g >= groups || r.width <= 0) return;
    if constexpr (leftward) {
      if (test()) {
        store_edge_group<Rows::stepped>(r, g);
        next();
      }
    } else {
      while (g < groups && test()) {
        store_edge_group<Rows::stepped>(r, g);
        next();
      }
    }
  };
  auto blend_holds = [&](std::int32_t px, std::int32_t py) {
    return columns.last_lane_inside(px) && rows.last_lane_inside(py);
  };

  zero_while([&] { return rows.before_image(y); });
  zero_while([&] { return columns.before_image(x); });
  edge_groups([&] { return columns.over_entry_edge(x) || rows.over_entry_edge(y); });

  if (g < groups && blend_holds(x, y)) {
    const RowConstants c = RowConstants::from(r);
    const auto item_stride = static_cast<std::intptr_t>(
        simd::pixel_offset(r.k, 4) + simd::pixel_offset(r.ky, r.desc->row_pitch));
    const std::intptr_t group_stride = 4 * item_stride;
    const run::Count first = g;
    const std::int32_t first_x = x, first_y = y;
    const run::Output<L> out = r.out;
    const std::int8_t* at = texel_in_row(row_start(r.desc, y), x);
    do {
      out.store(g, value_2d<L, exact>(at, item_stride, c));
      at += group_stride;
      next();
    } while (g < groups && blend_holds(x, y));
    if (!r.exact_y) {
      at = texel_in_row(row_start(r.desc, first_y + 1), first_x);
      for (run::Count h = first; h < g; ++h, at += group_stride) {
        blend_bottom_row(out, h, value_2d<L, exact>(at, item_stride, c), c);
      }
    }
  }

  // A tail group whose lane 0 has passed one far edge lies wholly beyond it
  // (every later lane lies further out), so the four-pixel read would return
  // +0.0 for all of it: such groups join the trailing zeros without a read.
  edge_groups([&] { return rows.short_of_far_edge(y) && columns.short_of_far_edge(x); });
  for (; g < groups; ++g) store_zero_group(r, g);
}

template <Layout L, bool leftward, bool upward>
PIKTA_ALWAYS_INLINE void run_2d_direction(const IntegralRun<L>& r) {
  if (r.exact_x) {
    run_2d_case<L, leftward, upward, true>(r);
  } else {
    run_2d_case<L, leftward, upward, false>(r);
  }
}

// A 2D run with k >= 0 (ky > 0: case 0, ky < 0: case 2).
template <Layout L>
void run_2d_rightward(const IntegralRun<L>& r) {
  if (r.ky > 0) {
    run_2d_direction<L, false, false>(r);
  } else {
    run_2d_direction<L, false, true>(r);
  }
}

// A 2D run with k < 0 (ky > 0: case 1, ky < 0: case 3).
template <Layout L>
void run_2d_leftward(const IntegralRun<L>& r) {
  if (r.ky > 0) {
    run_2d_direction<L, true, false>(r);
  } else {
    run_2d_direction<L, true, true>(r);
  }
}

}  // namespace pikta::PIKTA_NS::array_border
