// The integral row runs: every item on the origin's rows, k whole columns
// after the one before (forward, k > 0) or before it (backward, k < 0).
//
// The phases, each resuming at the group where the one before stopped:
//   1. leading zeros: groups whose whole span lies beyond the edge where the
//      run enters the image (left of column 0 forward, right of column W - 1
//      backward);
//   2. head: at most one group that still reaches over that edge, by the
//      four-pixel read;
//   3. the two-pass blend over the groups whose span lies inside;
//   4. tail: at most one group after it, by the four-pixel read, unless its
//      lane 0 already lies beyond the far edge;
//   5. trailing zeros.
// The span of a group is every column its items read on a row: columns x to
// x + 3k + dx forward, x + 3k to x + dx backward, x being the left tap of
// lane 0 and dx 0 for an exact x axis, else 1.
//
// The kernels per step (x not exact reads pairs of texels):
//   |k| = 1  exact: one 16-byte load; not exact: both texels converted,
//            then interpolated, each texel converted once (four a group,
//            the texel shared with the group before carried from it);
//   |k| = 2  the seven or eight texels of the span in two 16-byte loads;
//   |k| >= 3 four single texels or four 8-byte pairs, 4k bytes apart;
// with x not exact and |k| >= 2 the integer-domain value.
//
// Where the passes stop (their bounds) fixes which groups the four-pixel read
// recomputes, so each bound is kept exactly:
//   - a pass on a row inside covers the groups whose span lies inside; the
//     channel-major kernels of one column per item with x not exact go one
//     group further, where lane 3's outer tap is the first column outside,
//     which they count as zero without reading it (backward only when the
//     pass walks into that group two groups per turn: when its first group
//     lies 8m columns beyond it);
//   - a first pass on a row outside stores zeros one group further (forward,
//     the span may end at column W; backward, lane 3's left tap may be
//     column -1 or -2);
//   - a second pass on a row outside blends towards zero (v - b v) over the
//     groups whose span lies inside.
// The tail starts where the last pass that ran stopped.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <type_traits>

#include "array_border/integral_run.h"

namespace pikta::PIKTA_NS::array_border {

// The tests of the phases on the left tap x of a group's lane 0.
template <Direction D>
struct RowSpan {
  std::int32_t k;
  std::int32_t dx;
  std::int32_t width;

  static constexpr bool kForward = D == Direction::rightward;

  // The whole span lies beyond the edge where the run enters.
  bool before_image(std::int32_t x) const {
    return kForward ? x + 3 * k + dx < 0 : x + 3 * k >= width;
  }
  // Lane 0 still reaches over that edge.
  bool over_entry_edge(std::int32_t x) const { return kForward ? x < 0 : x + dx >= width; }
  // The span lies inside (the entry edge already passed).
  bool inside(std::int32_t x) const { return kForward ? x + 3 * k + dx < width : x + 3 * k >= 0; }
  // The reach of zeros stored for a row outside.
  bool within_zero_reach(std::int32_t x) const {
    return kForward ? x + 3 * k + dx <= width : x + 3 * k >= -2;
  }
  // Lane 0 has not yet passed the far edge.
  bool touches(std::int32_t x) const { return kForward ? x < width : x + dx >= 0; }
};

// The row value of a group whose lane 0 has its left tap at column x, on the
// row that starts at `row`.  K is the step for 1, -1, 2 and -2, and 0 for any
// other.
template <Layout L, int K, bool exact>
struct RowKernel {
  RowConstants c;
  std::int32_t k;
  std::int32_t width;

  static constexpr bool kUnitStep = K == 1 || K == -1;
  static constexpr run::TexelForm kForm = exact ? run::TexelForm::plain : run::TexelForm::integer;
  // The channel-major kernels of one column per item with x not exact
  // complete lane 3's outer tap with zero in the group just beyond the
  // inside ones.
  static constexpr bool kOuterLaneGroup = L == Layout::transposed && !exact && kUnitStep;

  // Whether the pass that began at the group at first_x goes on to the group
  // at x.
  template <Direction D>
  PIKTA_ALWAYS_INLINE bool covers(const RowSpan<D>& span, std::int32_t x,
                                  std::int32_t first_x) const {
    if constexpr (kOuterLaneGroup && K == 1) {
      return x + 4 <= width;
    } else if constexpr (kOuterLaneGroup && K == -1) {
      return span.inside(x) || (x == 2 && ((first_x - 2) & 7) == 0);
    } else {
      return span.inside(x);
    }
  }

  // What a pass carries from one group to the next: one column per item with
  // x not exact converts each texel once and takes the texel a group shares
  // with the group before from that group; the other kernels carry nothing.
  struct NoCarry {};
  // The transposed SSE4.1 kernel computes these pixel-major, its texels
  // sign-extended as they are loaded, and rearranges each value once.
  static constexpr Layout kCarryLayout =
      L == Layout::transposed && kHasSse41 && !kHasAvx ? Layout::untransposed : L;
  using Carry = std::conditional_t<kUnitStep && !exact,
                                   run::SharedTexelsRow<(K == -1 ? -1 : 1), kCarryLayout>, NoCarry>;

  // The carry of a pass along the row at `row` from the group at x.
  PIKTA_ALWAYS_INLINE Carry carry_from(const std::int8_t* row, std::int32_t x) const {
    if constexpr (kUnitStep && !exact) {
      return Carry::from(texel_in_row(row, x), c.a, c.texel);
    } else {
      return {};
    }
  }

  PIKTA_ALWAYS_INLINE Group value(const std::int8_t* row, std::int32_t x, Carry& carry) const {
    if constexpr (kUnitStep && !exact) {
      const std::int8_t* at = texel_in_row(row, x);
      if (kOuterLaneGroup && (K == 1 ? x + 4 == width : x == 2)) return outer_lane_value(at);
      return group::rearranged<kCarryLayout, L>(carry(at));
    } else {
      return run::row_values<kForm, L>(texels(texel_in_row(row, x)), c.a, c.texel);
    }
  }

 private:
  // The outer-lane group, one column per item with x not exact: the four
  // texels of the inside side (columns x to x + 3 forward, the right taps
  // x + 1 down to x - 2 backward) are the items' taps on that side; the taps
  // on the other side are the same texels one item on, with zero, unread, for
  // lane 3's outer tap (column x + 4 forward, x - 3 backward).
  PIKTA_ALWAYS_INLINE Group outer_lane_value(const std::int8_t* at) const {
    const __m128i inside =
        K == 1 ? run::load_four(at) : run::reversed(run::load_four(run::texel_at(at, -2)));
    const Group base = run::converted<L>(inside, c.texel);
    const Group beyond = one_item_on(base, _mm_setzero_ps());
    return K == 1 ? run::interpolated(base, beyond, c.a) : run::interpolated(beyond, base, c.a);
  }

  // Items 1 to 3 of `v` as items 0 to 2, and the pixel `last` as item 3.
  PIKTA_ALWAYS_INLINE static Group one_item_on(Group v, __m128 last) {
    if constexpr (L == Layout::untransposed) {
      const Group l = simd::join_quarters(last, last, last, last);
      return __builtin_shufflevector(v, l, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     19);
    } else {
      const Group l = group::per_channel<L>(last);
      return __builtin_shufflevector(v, l, 1, 2, 3, 16, 5, 6, 7, 20, 9, 10, 11, 24, 13, 14, 15, 28);
    }
  }

  PIKTA_ALWAYS_INLINE run::TexelQuad texels(const std::int8_t* at) const {
    if constexpr (K != 0) {
      return run::row_window<K, !exact>(at);
    } else {
      return run::strided_window<!exact>(at, static_cast<std::intptr_t>(simd::pixel_offset(k, 4)));
    }
  }
};

// Whether row y is a row of the image: 0 <= y <= max_coord.y.
PIKTA_ALWAYS_INLINE bool row_inside(const ImageDescriptor* desc, std::int32_t y) {
  return y >= 0 && y <= desc->max_coord[1];
}

// The two-pass blend from group g, whose lane 0 has its left tap at column x;
// leaves g and x at the group after the last one of the last pass.
template <Layout L, Direction D, class Kernel>
PIKTA_ALWAYS_INLINE void row_passes(const IntegralRun<L>& r, const RowSpan<D>& span,
                                    const Kernel kernel, run::Count& g, std::int32_t& x) {
  const run::Count first = g;
  const std::int32_t first_x = x;
  const std::int32_t group_step = 4 * r.k;
  auto next = [&] {
    ++g;
    x += group_step;
  };
  const run::Output<L> out = r.out;
  const run::Count groups = r.groups;
  const std::int8_t* top = row_start(r.desc, r.y0);
  if (row_inside(r.desc, r.y0)) {
    auto carry = kernel.carry_from(top, x);
    do {
      out.store(g, kernel.value(top, x, carry));
      next();
    } while (g < groups && kernel.covers(span, x, first_x));
  } else {
    do {
      out.store(g, Group(0.0f));
      next();
    } while (g < groups && span.within_zero_reach(x));
  }
  if (r.exact_y) return;

  g = first;
  x = first_x;
  const std::int8_t* bottom = row_start(r.desc, r.y0 + 1);
  if (row_inside(r.desc, r.y0 + 1)) {
    auto carry = kernel.carry_from(bottom, x);
    do {
      blend_bottom_row(out, g, kernel.value(bottom, x, carry), kernel.c);
      next();
    } while (g < groups && kernel.covers(span, x, first_x));
  } else {
    do {
      blend_bottom_row(out, g, Group(0.0f), kernel.c);
      next();
    } while (g < groups && span.inside(x));
  }
}

template <Layout L, Direction D, class Kernel>
PIKTA_ALWAYS_INLINE void row_run_phases(const IntegralRun<L>& r, const Kernel& kernel) {
  const RowSpan<D> span{r.k, r.dx(), r.width};
  const std::int32_t group_step = 4 * r.k;
  run::Count g = 0;
  std::int32_t x = r.x0;
  while (g < r.groups && span.before_image(x)) {
    store_zero_group(r, g);
    ++g;
    x += group_step;
  }
  if (g < r.groups && r.width > 0 && span.over_entry_edge(x)) {
    store_edge_group<Rows::one>(r, g);
    ++g;
    x += group_step;
  }
  if (g < r.groups && span.inside(x)) row_passes(r, span, kernel, g, x);
  if (g < r.groups && r.width > 0 && span.touches(x)) {
    store_edge_group<Rows::one>(r, g);
    ++g;
  }
  for (; g < r.groups; ++g) store_zero_group(r, g);
}

// The kernel for the step and the exactness of x, then the phases.
template <Layout L, Direction D, int K>
PIKTA_ALWAYS_INLINE void row_run_with_step(const IntegralRun<L>& r) {
  const RowConstants c = RowConstants::from(r);
  if (r.exact_x) {
    row_run_phases<L, D>(r, RowKernel<L, K, true>{c, r.k, r.width});
  } else {
    row_run_phases<L, D>(r, RowKernel<L, K, false>{c, r.k, r.width});
  }
}

// A row run: s.y zero, k > 0 (forward) or k < 0 (backward).
template <Layout L>
void forward_row_steps(const IntegralRun<L>& r) {
  switch (r.k) {
    case 1: return row_run_with_step<L, Direction::rightward, 1>(r);
    case 2: return row_run_with_step<L, Direction::rightward, 2>(r);
    default: return row_run_with_step<L, Direction::rightward, 0>(r);
  }
}

template <Layout L>
void backward_row_steps(const IntegralRun<L>& r) {
  switch (r.k) {
    case -1: return row_run_with_step<L, Direction::leftward, -1>(r);
    case -2: return row_run_with_step<L, Direction::leftward, -2>(r);
    default: return row_run_with_step<L, Direction::leftward, 0>(r);
  }
}

}  // namespace pikta::PIKTA_NS::array_border
