// How the border run read chooses its path, from the first and the last item
// of the run and the taps of the origin.
//
//   1. Whole-run border test: when on some lane the first and the last item
//      both lie half a texel or more before the image, or both at or beyond
//      half a texel past its extent, every item between them does too (the
//      rounded coordinate is monotone in the index): the run is zero-filled
//      without reading the image.
//   2. An axis qualifies for stepping by whole texels when its step is
//      integral, the fractional position of the origin cannot drift across
//      a texel boundary over the run (run tolerance), and every column or row
//      of the run, and of one group beyond it, stays strictly within +-2^30.
//   3. The path follows from which axes qualify, the y step, where the
//      origin's rows lie and the sign of the x step (choose()).
//
// write_constants is read only when some step is integral: it holds the
// absolute-value mask of the tolerance, which a run with two fractional steps
// never needs.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "array_border/border_run.h"
#include "run/line.h"
#include "simd/pixel_address.h"
#include "simd/round.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::array_border {

enum class Path {
  zero_fill,                 // the whole run lies in the border
  zero_step,                 // one sample at the origin for every item
  general_loop,              // every item from its own coordinate
  forward_row,               // integral, along a row, k > 0
  backward_row,              // integral, along a row, k < 0
  plane_nonnegative_x,       // integral on both axes, y step not zero, k >= 0
  plane_negative_x,          // integral on both axes, y step not zero, k < 0
  leftward_fractional_row,   // along fixed rows, x step fractional and negative
  rightward_fractional_row,  // along fixed rows, x step fractional, zero or more
};

// What the integral runs start from: the integer steps and the taps and
// weights of the origin.
struct IntegralStart {
  std::int32_t k, ky;               // the steps as integers
  std::int32_t first_column;        // k x start + i0.x: left column of item `start`
  std::int32_t first_row;           // ky x start + i0.y: top row of item `start`
  std::int32_t width, height;       // max_coord + 1 on x and on y (height: 2D runs only)
  std::int32_t i0x, i0y, i1x, i1y;  // the two taps of the origin on each axis
  float a, b;                       // the weights of the origin on x and on y
  bool exact_x, exact_y;            // the origin's taps coincide on that axis
};

// What a fractional row run starts from: every item has the origin's y, so
// its rows are the origin's.
struct RowStart {
  __m128 t;                  // float indices of group 0
  __m128 x;                  // x of group 0
  std::uintptr_t top_row;    // address of row i0.y
  std::int32_t top, bottom;  // the origin's rows i0.y and i1.y
  bool exact_y;              // one row: top = bottom
  float b;                   // the y weight of the origin
};

struct Choice {
  Path path;
  IntegralStart integral;  // for the integral runs
  RowStart row;            // for the fractional row runs
};

// The bound of condition 3 of the qualification: every column or row of a
// qualified axis lies strictly between -2^30 and 2^30.
inline constexpr std::int64_t kTapLimit = std::int64_t{1} << 30;

// Whether i0 + k j lies strictly within +-2^30 for j = start and for
// j = start + 4 groups + 3, computed exactly.  An axis with |k| > 2^30, or
// with a step and more than 2^29 groups, spans more than 2^31 texels between
// those two ends and can never stay within the bound; every other case fits
// 64-bit arithmetic (|k j| <= 2^30 (2^31 + 2^31 + 3) < 2^63).
inline bool taps_stay_in_range(std::int32_t i0, std::int32_t k, std::int32_t start,
                               run::Count groups) {
  auto inside = [](std::int64_t tap) { return tap > -kTapLimit && tap < kTapLimit; };
  if (k == 0) return inside(i0);
  if (k > kTapLimit || k < -kTapLimit) return false;
  if (groups > (run::Count{1} << 29)) return false;
  const std::int64_t last = std::int64_t{start} + 4 * static_cast<std::int64_t>(groups) + 3;
  return inside(i0 + std::int64_t{k} * start) && inside(i0 + std::int64_t{k} * last);
}

// The whole-run border test: whether on some lane both the first and the
// last item lie at or below -half_texel, or both at or beyond
// size + half_texel.  min and max take `first` as first operand, so a NaN in
// either gives `last`; the comparisons are ordered, so a NaN lane is never
// out.
PIKTA_ALWAYS_INLINE bool wholly_in_border(const ImageDescriptor* desc, __m128 first, __m128 last) {
  const __m128 half = simd::load_entry(desc->read_constants, PIKTA_RC_HALF_TEXEL);
  const __m128 minus_half = _mm_xor_ps(half, _mm_set1_ps(-0.0f));
  const __m128 size = _mm_load_ps(desc->size);
  const __m128 lo = _mm_min_ps(first, last);
  const __m128 hi = _mm_max_ps(first, last);
  const __m128 out =
      _mm_or_ps(_mm_cmple_ps(hi, minus_half), _mm_cmple_ps(size, _mm_sub_ps(lo, half)));
  return simd::sign_mask(out) != 0;
}

PIKTA_ALWAYS_INLINE float lane0(__m128 v) { return _mm_cvtss_f32(v); }
PIKTA_ALWAYS_INLINE float lane1(__m128 v) { return _mm_cvtss_f32(simd::broadcast<1>(v)); }

PIKTA_ALWAYS_INLINE bool finite(float v) { return __builtin_isfinite(v); }

PIKTA_ALWAYS_INLINE std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

PIKTA_ALWAYS_INLINE std::int32_t wrapping_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The path of the run (start, count, origin, step) and what it starts from.
PIKTA_ALWAYS_INLINE Choice choose(const ImageDescriptor* desc, std::int32_t start, run::Count count,
                                  __m128 origin, __m128 step) {
  Choice choice{};
  const run::Count groups = run::group_count(count);
  const std::int32_t last_index = wrapping_add(start, static_cast<std::int32_t>(count - 1));
  const __m128 first = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(static_cast<float>(start)), step), origin);
  const __m128 last =
      _mm_add_ps(_mm_mul_ps(_mm_set1_ps(static_cast<float>(last_index)), step), origin);
  if (wholly_in_border(desc, first, last)) {
    choice.path = Path::zero_fill;
    return choice;
  }

  // Integral steps: the conversion back gives the step itself (ordered, so
  // NaN never is; -0.0 is, with k = 0).  An integral step converts exactly
  // in any rounding mode.
  const __m128i steps = _mm_cvttps_epi32(step);
  const int integral = simd::sign_mask(_mm_cmpeq_ps(_mm_cvtepi32_ps(steps), step)) & 3;
  choice.path = Path::general_loop;
  if (integral == 0) return choice;

  // Run tolerance: the fraction of origin - half_texel must stay below
  // 1 - |n| 2^-23, n the last index.
  const void* rc = desc->read_constants;
  const __m128 abs_mask = simd::load_entry(desc->write_constants, PIKTA_WC_ABS_MASK);
  const __m128 drift = _mm_set1_ps(static_cast<float>(last_index) * 0x1p-23f);
  const __m128 threshold =
      _mm_sub_ps(simd::load_entry(rc, PIKTA_RC_FLOAT_ONE), _mm_and_ps(drift, abs_mask));
  const __m128 v = _mm_sub_ps(origin, simd::load_entry(rc, PIKTA_RC_HALF_TEXEL));
  const __m128 fraction = _mm_sub_ps(v, simd::floor(v));

  // The taps of the origin.  Within +-2^30 the floor is exact in every
  // variant; the lanes beyond never qualify, so their taps are never used.
  const __m128 p = _mm_add_ps(origin, _mm_set1_ps(-0.5f));
  const simd::Floored f = simd::floor_with_index<simd::FloorInputs::not_minus_zero>(p);
  const __m128 limit = _mm_set1_ps(static_cast<float>(kTapLimit));
  const __m128 fits =
      _mm_and_ps(_mm_cmplt_ps(p, limit), _mm_cmpgt_ps(p, _mm_xor_ps(limit, _mm_set1_ps(-0.0f))));
  const int tolerated =
      simd::sign_mask(_mm_and_ps(_mm_cmplt_ps(fraction, threshold), fits)) & integral;
  const simd::LowLanes k = simd::low_lanes(steps);
  const simd::LowLanes i0 = simd::low_lanes(f.index);
  const bool x_qualifies = (tolerated & 1) && taps_stay_in_range(i0.lane0, k.lane0, start, groups);
  const bool y_qualifies = (tolerated & 2) && taps_stay_in_range(i0.lane1, k.lane1, start, groups);
  if (!y_qualifies) return choice;

  // The second taps (a NaN p counts as not whole), the weights, and the
  // rows of item `start`.
  const __m128i second = _mm_sub_epi32(f.index, _mm_castps_si128(_mm_cmpneq_ps(f.value, p)));
  const simd::LowLanes i1 = simd::low_lanes(second);
  const __m128 weights = _mm_sub_ps(p, f.value);
  const simd::LowLanes max_coord =
      simd::low_lanes(_mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord)));
  const bool zero_step_y = lane1(step) == 0.0f;

  if (!x_qualifies) {
    const bool rows_inside = i0.lane1 >= 0 && i1.lane1 <= max_coord.lane1;
    if (zero_step_y && rows_inside && finite(lane0(origin)) && finite(lane0(step))) {
      RowStart& row = choice.row;
      row.t = run::first_indices(start, rc);
      row.x = run::Line::from(origin, step).x(row.t);
      row.top_row = reinterpret_cast<std::uintptr_t>(desc->data) +
                    simd::pixel_offset(i0.lane1, desc->row_pitch);
      row.top = i0.lane1;
      row.bottom = i1.lane1;
      row.exact_y = i0.lane1 == i1.lane1;
      row.b = lane1(weights);
      choice.path =
          lane0(step) < 0.0f ? Path::leftward_fractional_row : Path::rightward_fractional_row;
    }
    return choice;
  }

  IntegralStart& integral_start = choice.integral;
  integral_start = {k.lane0,
                    k.lane1,
                    wrapping_add(wrapping_mul(k.lane0, start), i0.lane0),
                    wrapping_add(wrapping_mul(k.lane1, start), i0.lane1),
                    wrapping_add(max_coord.lane0, 1),
                    0,
                    i0.lane0,
                    i0.lane1,
                    i1.lane0,
                    i1.lane1,
                    lane0(weights),
                    lane1(weights),
                    i0.lane0 == i1.lane0,
                    i0.lane1 == i1.lane1};
  if (!zero_step_y) {
    integral_start.height = wrapping_add(max_coord.lane1, 1);
    choice.path = k.lane0 < 0 ? Path::plane_negative_x : Path::plane_nonnegative_x;
  } else if (k.lane0 > 0) {
    choice.path = Path::forward_row;
  } else if (k.lane0 < 0) {
    choice.path = Path::backward_row;
  } else {
    choice.path = Path::zero_step;
  }
  return choice;
}

}  // namespace pikta::PIKTA_NS::array_border
