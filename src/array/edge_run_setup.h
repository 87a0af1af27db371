// The set-up and path choice of the unnormalized linear clamp_edge run read:
// the quantities formed once per call from the origin, the step and the item
// range, and which path takes the run.
//
// Every item is sampled relative to the capped origin c = min(origin, 2^30)
// (origin the first operand: NaN and +inf become 2^30, -inf stays).  An axis
// counts as stepping by whole texels (x_ok, y_ok) while its step is a whole
// number and the origin's fraction on it, c - 0.5 - floor(c - 0.5), stays
// below 1 - |last| 2^-23, last being the run's last index: then every item
// of the run has the origin's fractional position and weight on that axis.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "run/line.h"
#include "simd/group.h"
#include "simd/minmax.h"
#include "simd/round.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::edge_run {

using run::Count;
using simd::Layout;

// The members of one engine differ in three points.
template <Layout L>
struct Member {
  // The untransposed AVX member takes every run whose axes pass the
  // run-tolerance test, with exact 64-bit columns and rows, and an axis whose
  // first index would lie below -2^31 does not pass.  The other members take
  // an integral run only while every column and row of its taps, four groups
  // beyond each end included, lies within +-2^30 (the tap span), and a row at
  // a fractional step only from a finite x origin and step.
  static constexpr bool bounded_spans = !(L == Layout::untransposed && kHasAvx);
  // The transposed members compute the far-edge group of a row run at a step
  // of +-1 with interpolation in the run itself, with the row's edge texel
  // taken twice; the untransposed members leave it to the group read.
  static constexpr bool computes_edge_group = L == Layout::transposed;
  // The layout the passes compute their row values in, the output's but in
  // the transposed SSE4.1 member, whose pixel-major forms and one
  // rearrangement per group take fewer instructions than channel-major ones.
  static constexpr Layout values =
      L == Layout::transposed && kHasSse41 && !kHasAvx ? Layout::untransposed : L;
};

enum class Path { general, zero_step, fractional_row, forward_row, backward_row, diagonal };

struct Setup {
  __m128 capped;  // the capped origin, all four lanes
  __m128 step;
  std::int32_t kx, ky;  // the step rounded to integers
  bool x_ok, y_ok;
  // Formed only when y_ok holds:
  std::int32_t i0x, i0y;  // first texel indices of the capped origin
  bool same_x, same_y;    // the origin lies on a texel centre on that axis
  float wx, wy;           // the origin's weights
  bool zero_step_y;       // step.y == 0 (-0.0 included)
  Path path;
};

inline constexpr float kOriginCap = 0x1p30f;
inline constexpr float kTolerancePerIndex = 0x1p-23f;

// Whether i0 + k n lies within [-2^30, 2^30] for every n of the run, its extra
// items and four groups on either side, and c >= -2^30: then every column or
// row an integral run forms on that axis fits in 32 bits.
inline bool tap_span_ok(float c, std::int32_t i0, std::int32_t k, std::int32_t start,
                        Count groups) {
  constexpr std::int64_t bound = std::int64_t{1} << 30;
  if (!(c >= -static_cast<float>(bound))) return false;
  const std::int64_t k64 = k;
  if (k64 != 0 && (groups >= (Count{1} << 29) || k64 > (1 << 26) || k64 < -(1 << 26))) {
    return false;  // the two ends lie more than 2^31 apart
  }
  const std::int64_t ends[2] = {std::int64_t{start} - 16,
                                std::int64_t{start} + 4 * static_cast<std::int64_t>(groups) + 16};
  for (const std::int64_t n : ends) {
    const std::int64_t tap = i0 + k64 * n;
    if (tap < -bound || tap > bound) return false;
  }
  return true;
}

// Lane k of a float vector.
template <int k>
PIKTA_ALWAYS_INLINE float float_lane(__m128 v) {
  return _mm_cvtss_f32(simd::broadcast<k>(v));
}

// Whether both rows of the origin lie inside the image (i0y is at most 2^30).
inline bool rows_inside(const Setup& s, const ImageDescriptor* desc) {
  const std::int32_t i1y = s.same_y ? s.i0y : s.i0y + 1;
  return s.i0y >= 0 && i1y <= desc->max_coord[1];
}

template <Layout L>
PIKTA_ALWAYS_INLINE Path choose_path(const Setup& s, const ImageDescriptor* desc,
                                     std::int32_t start, Count groups) {
  if (!s.y_ok) return Path::general;
  if (!s.x_ok) {
    if (!s.zero_step_y || !rows_inside(s, desc)) return Path::general;
    if constexpr (Member<L>::bounded_spans) {
      const float cx = float_lane<0>(s.capped);
      const float sx = float_lane<0>(s.step);
      if (!(__builtin_isfinite(cx) && __builtin_isfinite(sx))) return Path::general;
    }
    return Path::fractional_row;
  }
  const bool span_x =
      !Member<L>::bounded_spans ||
      tap_span_ok(float_lane<0>(s.capped), s.i0x, s.kx, start, groups);
  if (!s.zero_step_y) {
    const bool span_y = !Member<L>::bounded_spans ||
                        tap_span_ok(float_lane<1>(s.capped), s.i0y, s.ky, start, groups);
    return span_x && span_y ? Path::diagonal : Path::general;
  }
  if (s.kx == 0) return Path::zero_step;
  if (!span_x) return Path::general;
  return s.kx > 0 ? Path::forward_row : Path::backward_row;
}

// The run-tolerance test: bit 0 x_ok, bit 1 y_ok.
template <Layout L>
PIKTA_ALWAYS_INLINE int tolerance_mask(const ImageDescriptor* desc, std::int32_t start,
                                       Count count, __m128 capped, int integral) {
  const auto last = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                              static_cast<std::uint32_t>(count) - 1u);
  const __m128 abs_mask = simd::load_entry(desc->write_constants, PIKTA_WC_ABS_MASK);
  const __m128 scaled = _mm_mul_ss(_mm_cvtsi32_ss(_mm_setzero_ps(), last),
                                   _mm_set_ss(kTolerancePerIndex));
  const __m128 tolerance = simd::broadcast<0>(_mm_and_ps(scaled, abs_mask));
  const __m128 d =
      _mm_sub_ps(capped, simd::load_entry(desc->read_constants, PIKTA_RC_HALF_TEXEL));
  const __m128 frac = _mm_sub_ps(d, simd::floor(d));
  const __m128 threshold =
      _mm_sub_ps(simd::load_entry(desc->read_constants, PIKTA_RC_FLOAT_ONE), tolerance);
  int ok = simd::sign_mask(_mm_cmplt_ps(frac, threshold)) & integral;
  if constexpr (!Member<L>::bounded_spans) {
    // The first index must be exact in 32 bits.
    const __m128 floor_p = simd::floor(_mm_add_ps(capped, _mm_set1_ps(-0.5f)));
    ok &= simd::sign_mask(_mm_cmpge_ps(floor_p, _mm_set1_ps(-0x1p31f)));
  }
  return ok;
}

template <Layout L>
PIKTA_ALWAYS_INLINE Setup set_up(const ImageDescriptor* desc, std::int32_t start, Count count,
                                 __m128 origin, __m128 step) {
  Setup s{};
  s.step = step;
  const __m128i step_int = simd::round_to_int_current_mode(step);
  const int integral = simd::sign_mask(_mm_cmpeq_ps(simd::to_float(step_int), step)) & 3;
  s.kx = simd::lane<0>(step_int);
  s.ky = simd::lane<1>(step_int);
  s.capped = simd::min(origin, _mm_set1_ps(kOriginCap));
  const Count groups = run::group_count(count);
  const int ok = integral != 0 ? tolerance_mask<L>(desc, start, count, s.capped, integral) : 0;
  s.x_ok = (ok & 1) != 0;
  s.y_ok = (ok & 2) != 0;
  if (!s.y_ok) {
    s.path = Path::general;
    return s;
  }
  const __m128 p = _mm_add_ps(s.capped, _mm_set1_ps(-0.5f));
  const simd::Floored f = simd::floor_with_index(p);
  const int whole = simd::sign_mask(_mm_cmpeq_ps(f.value, p));
  const __m128 weight = _mm_sub_ps(p, f.value);
  s.i0x = simd::lane<0>(f.index);
  s.i0y = simd::lane<1>(f.index);
  s.same_x = (whole & 1) != 0;
  s.same_y = (whole & 2) != 0;
  s.wx = float_lane<0>(weight);
  s.wy = float_lane<1>(weight);
  s.zero_step_y = float_lane<1>(step) == 0.0f;
  s.path = choose_path<L>(s, desc, start, groups);
  return s;
}

}  // namespace pikta::PIKTA_NS::edge_run
