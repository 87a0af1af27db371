// The fractional row runs: the y step is zero and the origin's rows lie inside
// the image, while x moves by a step that does not qualify for whole-texel
// stepping (a fractional step, or an integral one that fails the run
// tolerance or the range).  Every item has the origin's y, so its rows and y
// weight are the origin's; only x is formed per item.
//
// x = origin.x + step.x t is monotone along the run (rightward: never falls,
// leftward: never rises), so the groups fall into four stretches, each
// possibly empty, in this order:
//   zero fill  every lane lies wholly before the image in the run's
//              direction: zeros, nothing read
//   head       some lane has a tap outside: the four-pixel read
//   interior   no tap outside: computed here from the two fixed rows; ends on
//              the first group with a lane past the far edge (the near edge
//              is not tested again, x having moved away from it)
//   tail       every remaining group: the four-pixel read
// Every item equals the single read at its own coordinate, bit for bit: the
// interior forms its taps and weights as the single read does, and every
// head and tail group has a lane with a tap outside, for which the four-pixel
// read gives each lane's own border sample.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "array_border/border_run.h"
#include "array_border/selection.h"
#include "batch2d/read4.h"
#include "group/floats.h"
#include "group/offsets.h"
#include "group/texels.h"
#include "simd/pixel_address.h"

namespace pikta::PIKTA_NS::array_border {

// The largest float not above `max_coord`: for every float d, d > max_coord
// exactly when d > this bound.  Converting max_coord to float rounds to
// nearest, which from 2^24 on can round up; the bound is then one float lower.
// A rounded-up 2^31 is above every max_coord; below it the 32-bit truncation
// is exact (and, unlike a 64-bit one, an SSE instruction on 32-bit x86 too).
PIKTA_ALWAYS_INLINE float largest_float_not_above(std::int32_t max_coord) {
  float bound = static_cast<float>(max_coord);
  if (bound >= 0x1p31f || static_cast<std::int32_t>(bound) > max_coord) {
    bound = __builtin_bit_cast(float, __builtin_bit_cast(std::uint32_t, bound) - 1u);
  }
  return bound;
}

// The lane tests of a group, from its x.
struct RowEdges {
  __m128 half;        // half_texel
  __m128 minus_half;  // -half_texel
  __m128 size;        // size.x in every lane
  __m128 last;        // the largest float not above max_coord.x, in every lane

  PIKTA_ALWAYS_INLINE static RowEdges from(const ImageDescriptor* desc) {
    const __m128 half = simd::load_entry(desc->read_constants, PIKTA_RC_HALF_TEXEL);
    return {half, _mm_xor_ps(half, _mm_set1_ps(-0.0f)), simd::broadcast<0>(_mm_load_ps(desc->size)),
            _mm_set1_ps(largest_float_not_above(desc->max_coord[0]))};
  }

  // Both taps at column -1 or below (rightward) or at column W or beyond
  // (leftward), in every lane.
  template <Direction D>
  PIKTA_ALWAYS_INLINE bool all_before_image(__m128 x) const {
    const __m128 before = D == Direction::rightward ? _mm_cmple_ps(x, minus_half)
                                                    : _mm_cmple_ps(size, _mm_sub_ps(x, half));
    return simd::sign_mask(before) == 0xF;
  }

  // The right tap beyond max_coord.x in some lane.
  PIKTA_ALWAYS_INLINE __m128 past_right(__m128 x) const {
    return _mm_cmpgt_ps(_mm_sub_ps(x, half), last);
  }

  // The left tap below column 0 in some lane.
  PIKTA_ALWAYS_INLINE __m128 past_left(__m128 x) const { return _mm_cmplt_ps(x, half); }

  PIKTA_ALWAYS_INLINE bool any_tap_outside(__m128 x) const {
    return simd::sign_mask(_mm_or_ps(past_left(x), past_right(x))) != 0;
  }

  // Some lane past the far edge of the run's direction.
  template <Direction D>
  PIKTA_ALWAYS_INLINE bool any_past_far_edge(__m128 x) const {
    return simd::sign_mask(D == Direction::rightward ? past_right(x) : past_left(x)) != 0;
  }
};

// An interior group: every tap of every lane inside the row, each item's
// value the single read's interpolation of its own texels, formed on the
// sixteen floats of the group in its own layout.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 row_interior_group(const RowStart& row, std::int64_t row_pitch,
                                                     const group::GroupScale& k, __m128 x) {
  // p >= 0 here, where the truncation is the floor.
  const __m128 p = _mm_add_ps(x, _mm_set1_ps(-0.5f));
  const __m128i left = _mm_cvttps_epi32(p);
  const __m128 floor = _mm_cvtepi32_ps(left);
  const __m128i right = _mm_sub_epi32(left, _mm_castps_si128(_mm_cmpneq_ps(floor, p)));
  const group::LaneOffsets left_at = group::column_offsets(left);
  const group::LaneOffsets right_at = group::column_offsets(right);
  auto texels = [&](std::uintptr_t base, const group::LaneOffsets& at)
      __attribute__((always_inline)) {
    return group::texels_to_float<L>(group::load_texels(base, at), k);
  };
  const pikta_float16 w = group::per_pixel<L>(_mm_sub_ps(p, floor));
  const std::uintptr_t top = row.top_row;
  if (row.exact_y) return group::lerp(texels(top, left_at), texels(top, right_at), w);

  const std::uintptr_t bottom = top + simd::pixel_offset(1, row_pitch);
  const pikta_float16 b(row.b);
  if constexpr (L == Layout::untransposed) {
    // Four whole p: the blend along x would return the left texels exactly,
    // so the right ones are not loaded.
    if (simd::sign_mask(_mm_cmpeq_epi32(left, right)) == 0xF) {
      return group::lerp(texels(top, left_at), texels(bottom, left_at), b);
    }
  }
  const pikta_float16 upper = group::lerp(texels(top, left_at), texels(top, right_at), w);
  const pikta_float16 lower = group::lerp(texels(bottom, left_at), texels(bottom, right_at), w);
  return group::lerp(upper, lower, b);
}

template <Layout L, Direction D>
void fractional_row_run(const BorderRun<L>& run, const RowStart& row) {
  const ImageDescriptor* desc = run.desc;
  const run::Count groups = run.groups;
  const RowEdges edges = RowEdges::from(desc);
  const group::GroupScale k = group::GroupScale::from<L>(desc);
  const run::Line line = run::Line::from(run.origin, run.step);
  __m128 t = row.t;
  __m128 x = row.x;
  run::Count g = 0;
  auto advance = [&] {
    ++g;
    t = run::next_indices(t, desc);
    x = line.x(t);
  };
  auto four_pixel_read = [&] { run.out.store(g, batch2d::read4<kSampler, L>(desc, x, line.oy)); };

  while (g < groups && edges.all_before_image<D>(x)) {
    run.out.store(g, pikta_float16(0.0f));
    advance();
  }
  while (g < groups && edges.any_tap_outside(x)) {
    four_pixel_read();
    advance();
  }
  if (g < groups) {
    do {
      run.out.store(g, row_interior_group<L>(row, desc->row_pitch, k, x));
      advance();
    } while (g < groups && !edges.any_past_far_edge<D>(x));
  }
  while (g < groups) {
    four_pixel_read();
    advance();
  }
}

}  // namespace pikta::PIKTA_NS::array_border
