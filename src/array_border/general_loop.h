// The general border loop: every item from its own coordinate, one group of
// four at a time.  It is correct for any run, and the entry gives it every
// run that no fast path takes.
//
// An item's taps and weights are those of the single read: p = c - 0.5,
// first tap floor(p), second tap one further unless p is whole.  Its value
// is the bilinear blend of its four texels, along x first, a texel whose
// column or row is outside counting as 0.0 and never being loaded; an item
// whose columns or rows are all outside (a NaN or infinite coordinate
// included) is (0, 0, 0, 0).  An axis whose taps coincide is blended with
// weight 0, which gives the same bits as leaving it out.
//
// A line crosses the image at most once, so the groups fall into five
// stretches, each possibly empty, in this order:
//   leading zero   every item dead: zeros, nothing formed beyond the taps
//   entering       a tap outside: each texel loaded only if it is inside
//   inside         no tap outside: all sixteen texels loaded without a test
//   leaving        a tap outside, not every item dead: as entering
//   trailing zero  every item from here on is dead: zeros, no test at all
// The trailing stretch is exact because an item's rounded coordinate is a
// monotone function of its float index, which never decreases from group to
// group: a lane that is dead after the inside stretch has left the image for
// good.
#pragma once

#include <pikta/pikta.h>

#include "array_border/border_run.h"
#include "group/floats.h"
#include "group/offsets.h"
#include "group/select.h"
#include "group/texels.h"
#include "sampling/linear_selection.h"

namespace pikta::PIKTA_NS::array_border {

// The taps and weights of the four items of a group, after the clamp
// fix-up (a tap beyond max_coord becomes -1, so a tap is outside exactly
// when it is negative).
struct GroupTaps {
  sampling::Selection x, y;
  __m128i dead;  // all ones in the lanes whose columns or rows are all outside
  unsigned dead_lanes;
  unsigned outside;  // bit k: some tap of lane k is outside
};

struct GroupFrame {
  run::Line line;
  group::AxisBounds x, y;
};

PIKTA_ALWAYS_INLINE GroupTaps group_taps(const GroupFrame& frame, __m128 t) {
  const sampling::Selection x =
      sampling::select_linear<kSampler>(frame.line.x(t), frame.x.size, frame.x.max_coord);
  const sampling::Selection y =
      sampling::select_linear<kSampler>(frame.line.y(t), frame.y.size, frame.y.max_coord);
  const __m128i dead = _mm_srai_epi32(
      _mm_or_si128(_mm_and_si128(x.first, x.second), _mm_and_si128(y.first, y.second)), 31);
  const __m128i any =
      _mm_or_si128(_mm_or_si128(x.first, x.second), _mm_or_si128(y.first, y.second));
  return {x, y, dead, static_cast<unsigned>(simd::sign_mask(dead)),
          static_cast<unsigned>(simd::sign_mask(any))};
}

inline constexpr unsigned kAllLanes = 0xF;

// The four texels of each item, loaded without a test (every tap inside) or
// only where the column and the row are inside (Masked).
template <bool Masked>
PIKTA_ALWAYS_INLINE group::Texels cell_texels(std::uintptr_t base, const group::LaneOffsets& at,
                                              __m128i column, __m128i row) {
  if constexpr (Masked) {
    return group::load_texels_inside(
        base, at, static_cast<unsigned>(simd::sign_mask(_mm_or_si128(column, row))));
  } else {
    return group::load_texels(base, at);
  }
}

// The group's four items: the bilinear blend of each, dead items (0, 0, 0, 0).
template <Layout L, bool Masked>
PIKTA_ALWAYS_INLINE pikta_float16 border_group(const ImageDescriptor* desc, const GroupTaps& q,
                                               const group::GroupScale& k) {
  const std::uintptr_t base = group::image_base(desc);
  const group::LaneOffsets left = group::column_offsets(q.x.first);
  const group::LaneOffsets right = group::column_offsets(q.x.second);
  const group::LaneOffsets top = group::pitch_offsets(q.y.first, desc->row_pitch);
  const group::LaneOffsets bottom = group::pitch_offsets(q.y.second, desc->row_pitch);
  auto texels = [&](const group::LaneOffsets& column, __m128i c, const group::LaneOffsets& row,
                    __m128i r) {
    return group::texels_to_float<L>(cell_texels<Masked>(base, column + row, c, r), k);
  };
  const pikta_float16 wx = group::per_pixel<L>(q.x.weight);
  const pikta_float16 upper = group::lerp(texels(left, q.x.first, top, q.y.first),
                                          texels(right, q.x.second, top, q.y.first), wx);
  const pikta_float16 lower = group::lerp(texels(left, q.x.first, bottom, q.y.second),
                                          texels(right, q.x.second, bottom, q.y.second), wx);
  const pikta_float16 v = group::lerp(upper, lower, group::per_pixel<L>(q.y.weight));
  if constexpr (!Masked) {
    return v;
  } else {
    // A dead item's weights can be NaN (an infinite coordinate): it is
    // cleared to +0.0 whatever the blend gave.
    using Int16 = int __attribute__((ext_vector_type(16)));
    const Int16 dead = Int16(group::per_pixel<L>(_mm_castsi128_ps(q.dead)));
    return pikta_float16(Int16(v) & ~dead);
  }
}

template <Layout L>
void general_loop(const BorderRun<L>& run) {
  const ImageDescriptor* desc = run.desc;
  const run::Count groups = run.groups;
  const GroupFrame frame{run::Line::from(run.origin, run.step), group::axis_bounds<0>(desc),
                         group::axis_bounds<1>(desc)};
  const group::GroupScale k = group::GroupScale::from<L>(desc);
  __m128 t = run::first_indices(run.start, desc->read_constants);
  run::Count g = 0;
  GroupTaps q{};
  auto advance = [&] {
    ++g;
    t = run::next_indices(t, desc);
    if (g < groups) q = group_taps(frame, t);
  };

  if (groups != 0) q = group_taps(frame, t);
  while (g < groups && q.dead_lanes == kAllLanes) {
    run.out.store(g, pikta_float16(0.0f));
    advance();
  }
  while (g < groups && q.outside != 0) {
    run.out.store(g, border_group<L, true>(desc, q, k));
    advance();
  }
  while (g < groups && q.outside == 0) {
    run.out.store(g, border_group<L, false>(desc, q, k));
    advance();
  }
  while (g < groups && q.dead_lanes != kAllLanes) {
    run.out.store(g, border_group<L, true>(desc, q, k));
    advance();
  }
  run::store_zeros(run.out, g, groups);
}

}  // namespace pikta::PIKTA_NS::array_border
