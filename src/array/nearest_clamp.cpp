// The run reads of the nearest clamp samplers.
//
// An item outside the image is the border colour and reads nothing, so a run
// along one row splits into groups left of the image, groups inside the row
// and groups right of it.  A row run (one texel to the right per item along
// one row, from an origin whose fraction keeps every x of the run from
// rounding up to the next whole number) stores zeros for the groups wholly
// outside, reads the group at each edge through the read4 and walks the groups
// inside the row with one 16-byte load of four adjacent texels each.  Every
// other run is read group by group through the read4.
//
// The builds differ in which runs are row runs, and so in the values of runs
// whose indices round:
//   AVX: unnormalized runs only, whatever the indices; beyond +-2^24 a row
//     run follows its steps with the rounded indices.  A NaN fraction passes
//     the tolerance test (every x of such a run is NaN or infinite: zeros).
//   SSE builds: every index of the run within +-2^24, and a NaN fraction
//     fails the test; normalized runs have a row run too, without a walk.
// In every build the walk stops before the walk column of its lane 3 reaches
// the end of the row, max_coord.x + 1: never size.x, the float of the extent,
// which above 2^24 texels can lie above it.  That matters only on rows of
// more than 2^23 texels, where x and the bulk count are formed on a spacing
// of whole texels and the walk could otherwise read past the row.  Where the
// bound cuts the walk, the group at the cut is read through the read4, as a
// right edge group, and the groups after it are zero.
#include <pikta/pikta.h>

#include <algorithm>
#include <cstdint>

#include "array/by_groups.h"
#include "array/pattern_fill.h"
#include "group/texels.h"
#include "simd/pixel_address.h"
#include "simd/round.h"

namespace pikta::PIKTA_NS {
namespace {

using run::Count;
using run::Line;
using run::Output;
using sampler::Sampler;
using simd::Layout;

constexpr bool kNormalizedRowRuns = !kHasAvx;
constexpr bool kRowRunsNeedExactIndices = !kHasAvx;

inline float lane0(__m128 v) { return _mm_cvtss_f32(v); }
inline float lane1(__m128 v) { return _mm_cvtss_f32(simd::broadcast<1>(v)); }
inline float lane3(__m128 v) { return _mm_cvtss_f32(simd::broadcast<3>(v)); }

// Lane masks (lane k in bit k) of 0 <= x and of x < s; NaN fails both.
inline int at_least_zero(__m128 x) { return simd::sign_mask(_mm_cmple_ps(_mm_setzero_ps(), x)); }
inline int below(__m128 x, __m128 s) { return simd::sign_mask(_mm_cmplt_ps(x, s)); }
constexpr int kAllLanes = 0xF;

// Every index of the run, start to start + 4 groups - 1, within +-2^24.
inline bool indices_exact(std::int32_t start, Count groups) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 24;
  if (start < -kLimit) return false;
  const std::int64_t room = kLimit + 1 - start;  // 4 groups may take up to this
  return room >= 0 && groups <= static_cast<std::uint64_t>(room) / 4;
}

// The tolerance test: the fraction of origin.x below 1 - |count - 1| 2^-23,
// so that no x = origin.x + t of the run rounds up to a whole number.  `one`
// holds float_one in lane 0.
inline bool fraction_passes(const ImageDescriptor* desc, Count count, __m128 origin, __m128 one) {
  const std::int32_t span = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
  const __m128 abs_mask = simd::load_entry(desc->write_constants, PIKTA_WC_ABS_MASK);
  const __m128 magnitude = _mm_and_ps(_mm_cvtsi32_ss(_mm_setzero_ps(), span), abs_mask);
  const float threshold = lane0(_mm_add_ss(one, _mm_mul_ss(magnitude, _mm_set_ss(-0x1p-23f))));
  const float fraction = lane0(_mm_sub_ss(origin, simd::floor(origin)));
  if constexpr (kHasAvx) {
    return !(fraction >= threshold);
  } else {
    return fraction < threshold;
  }
}

// One texel to the right per item along one row (ordered comparisons: -0.0
// is 0.0, a NaN never matches), and the indices and origin the build asks for.
// Lanes 0 and 1 of the step are compared at once with (float_one, 0).
inline bool is_row_run(const ImageDescriptor* desc, std::int32_t start, Count count, __m128 origin,
                       __m128 step) {
  const __m128 unit_step = _mm_load_ss(
      reinterpret_cast<const float*>(static_cast<const char*>(desc->read_constants) +
                                     PIKTA_RC_FLOAT_ONE));
  if ((simd::sign_mask(_mm_cmpeq_ps(step, unit_step)) & 3) != 3) return false;
  if (kRowRunsNeedExactIndices && !indices_exact(start, run::group_count(count))) return false;
  return fraction_passes(desc, count, origin, unit_step);
}

// A row outside the image: every group zero, the image not read.  The
// channel arrays are filled as blocks.
inline void store_outside_row(const Output<Layout::untransposed>& out, Count groups) {
  run::store_zeros(out, 0, groups);
}

inline void store_outside_row(const Output<Layout::transposed>& out, Count groups) {
  const std::size_t bytes = 16 * groups;
  std::memset(out.red, 0, bytes);
  std::memset(out.green, 0, bytes);
  std::memset(out.blue, 0, bytes);
  constexpr std::int32_t kZeroPattern = 0;
  array::fill_pattern4(out.alpha, &kZeroPattern, bytes);
}

// The number of columns of the row, max_coord.x + 1.  Every bound of a walk
// comes from it, not from size.x: above 2^24 texels size.x is the extent
// rounded to a float and can lie above it (2^25 + 4 for 2^25 + 3 texels).
// Where size.x is the extent (every row of up to 2^24 texels) the two bounds
// are the same.
inline std::int64_t row_extent(const ImageDescriptor* desc) {
  return std::int64_t{desc->max_coord[0]} + 1;
}

// Up to this row width (where size.x is the extent) a walk over a run with
// exact indices needs no bound of its own: its tests of x keep every walk
// column inside the row.  Pixel-major, x = origin.x + t is rounded once, at a
// spacing of a quarter texel or finer, so a walked x is never below its walk
// column (where x of lane 0 rounds up to a whole number, the walk column, the
// later x round to whole numbers too, ties included).  Channel-major,
// (size.x + 0.5 - x), from which the bulk count is truncated, is formed within
// a quarter texel, too little to take the last walk column past the row end.
constexpr std::int64_t kRoundingFreeRow = std::int64_t{1} << 22;

// How many groups a walk from column `w` can take before the column of its
// lane 3 reaches `end`.
inline Count walk_room(std::int64_t end, std::int32_t w) {
  return end > w ? static_cast<Count>((end - w) / 4) : 0;
}

// The groups a walk from column `w` may take at most, of `left` groups not
// yet stored, on a row of `extent` columns: all of them where the walk's own
// tests keep it in the row (every index of the run exact, a row of at most
// kRoundingFreeRow texels).
inline Count walk_limit(Count left, std::int32_t w, bool exact_indices, std::int64_t extent) {
  if (exact_indices && extent <= kRoundingFreeRow) return left;
  return std::min(left, walk_room(extent, w));
}

// The walk along row `row` from column `w`: four adjacent texels per group,
// one 16-byte load each.  Pixel-major, SSE4.1 and AVX sign-extend each texel
// straight from memory.  Otherwise each channel byte b is put at the top of a
// lane (b x 2^24, which converts to float exactly: two unpacks per pixel pair
// in SSE2, one shuffle per channel in SSE4.1) and the 2^-24 is taken into the
// scale, which gives the same products for snorm_scale (1/127) and every other
// scale whose 2^-24 multiple stays a normal float.
template <Layout L>
struct RowWalk {
  static constexpr bool kBytesAtTop = L == Layout::transposed || !kHasSse41;

  const std::int8_t* at;
  group::GroupScale scale;

  PIKTA_ALWAYS_INLINE static RowWalk from(const ImageDescriptor* desc, std::int32_t w,
                                          std::int32_t row) {
    group::GroupScale k = group::GroupScale::from<L>(desc);
    if constexpr (kBytesAtTop) k.scale = k.scale * 0x1p-24f;
    return {simd::pixel_address(desc, w, row), k};
  }

  PIKTA_ALWAYS_INLINE group::Channels<L> channels() const {
    const __m128i span = group::load_span(at).words;
    if constexpr (L == Layout::transposed) {
      return {{simd::channel_at_top<0>(span), simd::channel_at_top<1>(span),
               simd::channel_at_top<2>(span), simd::channel_at_top<3>(span)}};
    } else if constexpr (kBytesAtTop) {
      const simd::PixelQuad p = simd::bytes_at_top(span);
      return {{p.pixel[0], p.pixel[1], p.pixel[2], p.pixel[3]}};
    } else {
      const auto a = reinterpret_cast<std::uintptr_t>(at);
      return group::lane_channels<L>(group::LaneAddresses{{a, a + 4, a + 8, a + 12}});
    }
  }

  PIKTA_ALWAYS_INLINE pikta_float16 next() {
    const group::Channels<L> c = channels();
    at += 16;
    return group::to_float<L>(c, scale);
  }

  // Groups first to first + n - 1 walked and stored, two per loop step where
  // the registers hold two groups (not the channel-major SSE walk, whose
  // eight per-channel constants take half of them).
  static constexpr int kGroupsPerStep = L == Layout::untransposed || kHasAvx ? 2 : 1;

  PIKTA_ALWAYS_INLINE void store(const Output<L>& out, Count first, Count n) {
#pragma clang loop unroll_count(kGroupsPerStep)
    for (Count j = 0; j < n; ++j) out.store(first + j, next());
  }
};

template <Sampler S, Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 read4(const ImageDescriptor* desc, __m128 x, __m128 y) {
  return batch2d::read4<S, L>(desc, x, y);
}

// The float indices `h` groups after `t`, with the index step read once: the
// same values as h additions of it while the indices are exact.
inline __m128 indices_after(__m128 t, Count h, __m128 index_step) {
  const float groups = static_cast<float>(static_cast<std::intptr_t>(h));
  return _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(groups), index_step));
}

// Whether every x of the group of float indices `t` is below size.x.
inline bool below_row_end(const Line& line, __m128 t, __m128 size_x) {
  return below(line.x(t), size_x) == kAllLanes;
}

// How many groups the pixel-major walk takes from the group of indices `t`
// (whose four x lie inside the row), at most `limit`: it goes on while every
// x of the next group is below size.x.  With exact indices lane 3 holds the
// largest x of a group and it grows from group to group, so the groups that
// pass are one stretch: its end is estimated from the distance to the row
// end and checked on the groups on either side, not group by group.
inline Count exact_walk_length(const Line& line, __m128 t, __m128 size_x, Count limit,
                               __m128 index_step) {
  const auto passes = [&](Count h) {
    return below_row_end(line, indices_after(t, h, index_step), size_x);
  };
  if (limit == 0 || passes(limit - 1)) return limit;
  // The first failing group lies in 1 .. limit - 1; lane 3 of x gains 4 per
  // group.
  const float distance = lane0(size_x) - lane3(line.x(t));
  const std::int32_t estimate = _mm_cvttss_si32(_mm_set_ss(distance * 0.25f + 1.0f));
  Count n = estimate > 1 ? std::min(static_cast<Count>(estimate), limit - 1) : 1;
  while (n < limit - 1 && passes(n)) ++n;
  while (!passes(n - 1)) --n;
  return n;
}

// The same where the indices round (AVX, beyond +-2^24): each group tested in
// turn as the indices advance; `t` becomes the indices of the group after
// the walk.
inline Count stepped_walk_length(const Line& line, __m128& t, __m128 size_x, Count limit,
                                 const ImageDescriptor* desc) {
  if (limit == 0) return 0;
  Count n = 1;
  for (t = run::next_indices(t, desc); n < limit && below_row_end(line, t, size_x); ++n)
    t = run::next_indices(t, desc);
  return n;
}

// Unnormalized row run, pixel-major: x formed from the float indices for
// every group.  The common run, whose first group lies inside the row, goes
// straight to the walk.
template <Sampler S>
void walk_row(const ImageDescriptor* desc, std::int32_t start, Count groups,
              const Output<Layout::untransposed>& out, const Line& line, std::int32_t row) {
  constexpr Layout L = Layout::untransposed;
  if (groups == 0) return;
  const __m128 size_x = simd::broadcast<0>(_mm_load_ps(desc->size));
  Count g = 0;
  __m128 t = run::first_indices(start, desc->read_constants);
  __m128 x = line.x(t);
  const auto advance = [&] {
    ++g;
    t = run::next_indices(t, desc);
    x = line.x(t);
  };
  const auto inside = [&] { return (at_least_zero(x) & below(x, size_x)) == kAllLanes; };
  // The right edge group and the zero groups after it.
  const auto finish = [&] {
    if (g < groups && below(x, size_x) != 0) {
      out.store(g, read4<S, L>(desc, x, line.oy));
      advance();
    }
    run::store_zeros(out, g, groups);
  };
  if (!inside()) {
    while (g < groups && at_least_zero(x) == 0) {
      out.store(g, pikta_float16(0.0f));
      advance();
    }
    if (g < groups && at_least_zero(x) != kAllLanes) {
      out.store(g, read4<S, L>(desc, x, line.oy));
      advance();
    }
    if (!(g < groups && inside())) return finish();
  }
  const std::int32_t w = _mm_cvttss_si32(x);
  const bool exact = kRowRunsNeedExactIndices || indices_exact(start, groups);
  const Count limit = walk_limit(groups - g, w, exact, row_extent(desc));
  const __m128 index_step = simd::load_entry(desc->read_constants, PIKTA_RC_INDEX_STEP);
  const Count walked = exact ? exact_walk_length(line, t, size_x, limit, index_step)
                             : stepped_walk_length(line, t, size_x, limit, desc);
  RowWalk<L> walk = RowWalk<L>::from(desc, w, row);
  walk.store(out, g, walked);
  g += walked;
  if (g == groups) return;
  if (exact) t = indices_after(t, walked, index_step);
  x = line.x(t);
  finish();
}

// Unnormalized row run, channel-major: x formed once and advanced by 4.0, the
// groups inside the row counted once (the bulk count) and walked without a
// test per group.
template <Sampler S>
void walk_row(const ImageDescriptor* desc, std::int32_t start, Count groups,
              const Output<Layout::transposed>& out, const Line& line, std::int32_t row) {
  constexpr Layout L = Layout::transposed;
  const __m128 size_x = simd::broadcast<0>(_mm_load_ps(desc->size));
  const __m128 four = _mm_set1_ps(4.0f);
  Count g = 0;
  __m128 x = _mm_add_ps(line.ox, run::first_indices(start, desc->read_constants));
  while (g < groups && at_least_zero(x) == 0) {
    out.store(g++, pikta_float16(0.0f));
    x = _mm_add_ps(x, four);
  }
  if (g < groups && at_least_zero(x) != kAllLanes) {
    out.store(g++, read4<S, L>(desc, x, line.oy));
    x = _mm_add_ps(x, four);
  }
  if (g == groups) return;

  // The bulk count: the whole groups between the smallest x and the row end.
  const __m128 pairs = _mm_min_ps(x, _mm_movehl_ps(x, x));
  const float x_min = lane0(_mm_min_ss(pairs, simd::broadcast<1>(pairs)));
  const float bulk = (lane0(size_x) + 0.5f - x_min) * 0.25f;
  const std::int32_t whole = _mm_cvttss_si32(_mm_set_ss(bulk));
  const Count bulk_count = whole > 0 ? static_cast<Count>(whole) : 0;
  const std::int32_t w = _mm_cvttss_si32(x);
  const bool exact = kRowRunsNeedExactIndices || indices_exact(start, groups);
  const Count walked = std::min(bulk_count, walk_limit(groups - g, w, exact, row_extent(desc)));
  if (walked > 0) {
    RowWalk<L> walk = RowWalk<L>::from(desc, w, row);
    walk.store(out, g, walked);
    g += walked;
  }
  if (g == groups) return;

  x = _mm_add_ps(x, _mm_mul_ps(_mm_set1_ps(static_cast<float>(walked)), four));
  if (below(x, size_x) != 0) out.store(g++, read4<S, L>(desc, x, line.oy));
  run::store_zeros(out, g, groups);
}

// Normalized row run: no walk; a group with no item inside the row is zero,
// every other group is its read4.
template <Sampler S, Layout L>
void normalized_row_run(const ImageDescriptor* desc, std::int32_t start, Count count,
                        const Output<L>& out, __m128 origin, __m128 step) {
  const __m128 size_x = simd::broadcast<0>(_mm_load_ps(desc->size));
  run::for_each_group(desc, start, count, out, origin, step,
                      [size_x](const ImageDescriptor* d, __m128 x, __m128 y) PIKTA_LAMBDA_INLINE {
                        const __m128 u = _mm_mul_ps(size_x, x);
                        if ((at_least_zero(u) & below(u, size_x)) == 0) return pikta_float16(0.0f);
                        return read4<S, L>(d, x, y);
                      });
}

template <Sampler S, Layout L>
int read_array_nearest_clamp(const ImageDescriptor* desc, std::int32_t start, Count count,
                             const Output<L>& out, __m128 origin, __m128 step) {
  if (!S.normalized || kNormalizedRowRuns) {
    if (is_row_run(desc, start, count, origin, step)) {
      const Count groups = run::group_count(count);
      const __m128 size = _mm_load_ps(desc->size);
      const float v = S.normalized ? lane1(origin) * lane1(size) : lane1(origin);
      if (!(0.0f <= v && v < lane1(size))) {
        store_outside_row(out, groups);
      } else if constexpr (S.normalized) {
        normalized_row_run<S, L>(desc, start, count, out, origin, step);
      } else {
        walk_row<S>(desc, start, groups, out, Line::from(origin, step),
                    _mm_cvttss_si32(_mm_set_ss(v)));
      }
      return 0;
    }
  }
  return array::read_array_by_groups<S, L>(desc, start, count, out, origin, step);
}

}  // namespace

PIKTA_NEAREST_CLAMP_SAMPLERS(PIKTA_READ_ARRAY_ENTRIES, read_array_nearest_clamp)

}  // namespace pikta::PIKTA_NS
