// The unnormalized linear clamp_edge run read (SamplerMode 18), both layouts.
//
// After the set-up (edge_run_setup.h) one of six paths takes the run:
//   general         every item sampled on its own, sixteen texel loads a
//                   group: the single read's value at each item's coordinate
//   zero_step       one single read at the capped origin, in every item
//   fractional_row  a run along one row at a step that is not whole: every
//                   item's texels and weight found per item on the one or
//                   two fixed rows, groups at or beyond an edge by the group
//                   read
//   forward_row,    a run along one row by whole texels: edge fills (one
//   backward_row    single read copied into the groups wholly beyond an
//                   edge), at most one group read at each edge, and between
//                   them the groups computed from blocks of adjacent texels
//                   with the origin's weights
//   diagonal        a run by whole texels on both axes: group reads until
//                   the line is inside, the groups inside from one texel (or
//                   texel pair) per item at a fixed byte stride, group reads
//                   after
// The integral paths weight every item with the origin's weights, so their
// items can differ from the single read at the item's own coordinate in the
// last bits; the general, zero-step and fractional-row items equal it.
#pragma once

#include <pikta/pikta.h>

#include <algorithm>
#include <cstdint>

#include "array/edge_run_setup.h"
#include "batch2d/read4.h"
#include "group/floats.h"
#include "run/line.h"
#include "run/output.h"
#include "run/texel_items.h"
#include "run/texel_windows.h"
#include "sampling/linear_selection.h"
#include "simd/pixel_address.h"
#include "single/linear.h"

namespace pikta::PIKTA_NS::edge_run {

using run::Items;
using run::Output;
using run::TexelForm;
using run::TexelQuad;
using sampler::Sampler;

// The single read and the group read, each called from one place so that
// the run keeps one copy of each.
template <Sampler S>
[[gnu::noinline]] __m128 sample(const ImageDescriptor* desc, __m128 coord) {
  return single::linear::read<S, single::linear::Kind::image2d>(desc, coord);
}

template <Sampler S, Layout L>
[[gnu::noinline]] void store_group_read(const Output<L>& out, Count g, const ImageDescriptor* desc,
                                        __m128 x, __m128 y) {
  out.store(g, batch2d::read4<S, L>(desc, x, y));
}

// What every path of one call shares.
template <Sampler S, Layout L>
struct Run {
  const ImageDescriptor* desc;
  std::int32_t start;
  Count groups;
  Output<L> out;
  Setup s;

  // The index of item 0 of group g, start + 4g in wrapping 32-bit arithmetic.
  std::int32_t first_index(Count g) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                     4u * static_cast<std::uint32_t>(g));
  }

  // The float indices of group g, formed afresh from its 32-bit indices.
  __m128 indices_of(Count g) const {
    return run::first_indices(first_index(g), desc->read_constants);
  }

  // Group g by the group read at its items' coordinates; a row run keeps
  // every y at the capped origin's.
  void group_read(Count g, bool on_one_row) const {
    const run::Line line = run::Line::from(s.capped, s.step);
    const __m128 t = indices_of(g);
    store_group_read<S, L>(out, g, desc, line.x(t),
                           on_one_row ? simd::broadcast<1>(s.capped) : line.y(t));
  }

  // The single read at item 0 of group g: x from its 32-bit index, y and the
  // other lanes the capped origin's.
  __m128 sample_at_first_item(Count g) const {
    const __m128 t = _mm_cvtsi32_ss(_mm_setzero_ps(), first_index(g));
    return sample<S>(desc, _mm_add_ss(s.capped, _mm_mul_ss(s.step, t)));
  }

  // Groups first to end - 1, every item `value`.
  void fill(Count first, Count end, __m128 value) const {
    run::store_repeated(out, first, end, simd::group_of_pixels<L>(value, value, value, value));
  }
};

// ---- General path ------------------------------------------------------------------

// The four items' values in layout L from their texel indices and weights,
// as the single read forms them: all four texels of every item loaded and
// converted, x interpolated in both rows, then y (an axis whose indices
// coincide adds weight x 0, which changes nothing).
template <Layout L>
PIKTA_ALWAYS_INLINE Items bilinear(const ImageDescriptor* desc, const sampling::Selection& x,
                                   const sampling::Selection& y, const run::ItemConstants& k) {
  alignas(16) std::int32_t col[2][4];
  alignas(16) std::int32_t row[2][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(col[0]), x.first);
  _mm_store_si128(reinterpret_cast<__m128i*>(col[1]), x.second);
  _mm_store_si128(reinterpret_cast<__m128i*>(row[0]), y.first);
  _mm_store_si128(reinterpret_cast<__m128i*>(row[1]), y.second);
  const auto texels = [&](int r, int c) __attribute__((always_inline)) {
    const auto at = [&](int j) __attribute__((always_inline)) {
      return simd::pixel_address(desc, col[c][j], row[r][j]);
    };
    return run::converted<L>(simd::gather_pixels(at(0), at(1), at(2), at(3)), k);
  };
  const Items wx = run::item_weights<L>(x.weight);
  const Items top = run::interpolated(texels(0, 0), texels(0, 1), wx);
  const Items bottom = run::interpolated(texels(1, 0), texels(1, 1), wx);
  return run::interpolated(top, bottom, run::item_weights<L>(y.weight));
}

template <Sampler S, Layout L>
void general_path(const Run<S, L>& r) {
  if (r.groups == 0) return;
  const ImageDescriptor* desc = r.desc;
  const run::Line line = run::Line::from(r.s.capped, r.s.step);
  const __m128 size = _mm_load_ps(desc->size);
  const __m128i max_coord = _mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord));
  const __m128 size_x = simd::broadcast<0>(size);
  const __m128 size_y = simd::broadcast<1>(size);
  const __m128i max_x = _mm_shuffle_epi32(max_coord, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128i max_y = _mm_shuffle_epi32(max_coord, _MM_SHUFFLE(1, 1, 1, 1));
  const run::ItemConstants k = run::ItemConstants::from(desc);
  __m128 t = run::first_indices(r.start, desc->read_constants);
  for (Count g = 0; g < r.groups; ++g) {
    const sampling::Selection x = sampling::select_linear<S>(line.x(t), size_x, max_x);
    const sampling::Selection y = sampling::select_linear<S>(line.y(t), size_y, max_y);
    r.out.store(g, bilinear<L>(desc, x, y, k));
    t = run::next_indices(t, desc);
  }
}

// ---- Zero-step run -----------------------------------------------------------------

// One single read, made also when there is no group.
template <Sampler S, Layout L>
void zero_step(const Run<S, L>& r) {
  const __m128 value = sample<S>(r.desc, r.s.capped);
  r.fill(0, r.groups, value);
}

// ---- Row run at a fractional step --------------------------------------------------

// Every item lies on the origin's one or two rows (both inside the image):
// per item x, its texel columns and weight; a group with an item whose
// columns are not both in [0, max_coord.x] (an item within half a texel of
// an edge or beyond, an infinite or NaN x) goes to the group read.  The
// columns are compared as integers, so no float bound can round past the
// row; along the run x moves one way, so the groups go read, computed, read.
//
// With SSE4.1 the texels are loaded one by one and sign-extended as they
// come, pixel-major (a transposed run rearranges each group once).  SSE2,
// whose byte extension takes several instructions per pixel, loads a group
// none of whose items has its first texel in the row's last column as one
// texel pair per item and widens the pairs together; an item on a texel
// centre (second column = first, weight +0) then interpolates towards its
// neighbour, c0 + 0 x (c1 - c0), which is c0 bit for bit (a converted texel
// is never -0).
template <Sampler S, Layout L>
void fractional_row(const Run<S, L>& r) {
  if (r.groups == 0) return;
  constexpr Layout C = kHasSse41 ? Layout::untransposed : L;
  const ImageDescriptor* desc = r.desc;
  const run::Line line = run::Line::from(r.s.capped, r.s.step);
  const std::int8_t* row0 = simd::pixel_address(desc, 0, r.s.i0y);
  const std::int8_t* row1 = row0 + simd::pixel_offset(1, desc->row_pitch);
  const __m128 y = simd::broadcast<1>(r.s.capped);
  const Items wy = run::same_weight(r.s.wy);
  const __m128i sign = _mm_set1_epi32(INT32_MIN);
  const __m128i last_column = _mm_set1_epi32(desc->max_coord[0]);
  const __m128i max_x = _mm_xor_si128(last_column, sign);
  const run::ItemConstants k = run::ItemConstants::from(desc);
  __m128 t = run::first_indices(r.start, desc->read_constants);
  for (Count g = 0; g < r.groups; ++g) {
    const __m128 x = line.x(t);
    const __m128 p = _mm_add_ps(x, _mm_set1_ps(-0.5f));
    const simd::Floored f = simd::floor_with_index(p);
    const __m128i first = f.index;
    const __m128i second = _mm_sub_epi32(first, _mm_castps_si128(_mm_cmpneq_ps(f.value, p)));
    // Unsigned comparisons: a negative column counts as beyond the row.
    const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(_mm_xor_si128(first, sign), max_x),
                                         _mm_cmpgt_epi32(_mm_xor_si128(second, sign), max_x));
    if (simd::sign_mask(outside) != 0) {
      store_group_read<S, L>(r.out, g, desc, x, y);
    } else {
      alignas(16) std::int32_t col[2][4];
      _mm_store_si128(reinterpret_cast<__m128i*>(col[0]), first);
      _mm_store_si128(reinterpret_cast<__m128i*>(col[1]), second);
      const bool pairs = !kHasSse41 && simd::sign_mask(_mm_cmpeq_epi32(first, last_column)) == 0;
      const Items a = run::item_weights<C>(_mm_sub_ps(p, f.value));
      const auto row_values = [&](const std::int8_t* row) __attribute__((always_inline)) {
        const auto at = [&](int c, int j) __attribute__((always_inline)) {
          return row + 4 * static_cast<std::intptr_t>(col[c][j]);
        };
        if (pairs) {
          const TexelQuad q = run::gather_four_pairs(at(0, 0), at(0, 1), at(0, 2), at(0, 3));
          return run::interpolated(run::converted<C>(q.first, k), run::converted<C>(q.second, k),
                                   a);
        }
        const auto texels = [&](int c) __attribute__((always_inline)) {
          if constexpr (kHasSse41) {
            return run::converted_pixels(at(c, 0), at(c, 1), at(c, 2), at(c, 3), k);
          } else {
            return run::converted<C>(simd::gather_pixels(at(c, 0), at(c, 1), at(c, 2), at(c, 3)),
                                     k);
          }
        };
        return run::interpolated(texels(0), texels(1), a);
      };
      Items v = row_values(row0);
      if (!r.s.same_y) v = run::interpolated(v, row_values(row1), wy);
      r.out.store(g, group::rearranged<C, L>(v));
    }
    t = run::next_indices(t, desc);
  }
}

// ---- Integral passes ---------------------------------------------------------------

// The rows of a pass: with two rows the distance to the next row and the row
// weight.
struct PassRows {
  bool two;
  std::intptr_t next;
  float weight;
};

// The row values of a pass in layout C from the texels at `at` (item 0's
// first texel of the row): each item's first texel converted, or the
// integer-domain interpolation of its two texels, at the window's taps one by
// one or from its wide loads (see run::kTexelsOneByOne).
template <TexelForm F, Layout C, class Window>
struct FormRow {
  Window window;
  Items w;
  run::ItemConstants k;

  PIKTA_ALWAYS_INLINE Items operator()(const std::int8_t* at) const {
    if constexpr (run::kTexelsOneByOne<C>) {
      const auto tap = [&](int j) __attribute__((always_inline)) { return window.tap(at, j); };
      if constexpr (F == TexelForm::plain) {
        return run::converted_pixels(tap(0), tap(1), tap(2), tap(3), k);
      } else {
        return run::integer_interpolated_pixels(tap(0), tap(1), tap(2), tap(3), w, k);
      }
    } else {
      return run::row_values<F, C>(window(at), w, k);
    }
  }
};

template <class Row>
struct EdgeOf {
  Row& row;
  PIKTA_ALWAYS_INLINE Items operator()(const std::int8_t* at) { return row.edge(at); }
};

// Groups g to g + n - 1 from the row values at `at`, `advance` bytes on per
// group; each item's row value on the first row, blended with its value on
// the next row where there are two.
template <Layout L, class TopRow, class BottomRow>
PIKTA_ALWAYS_INLINE void pass(const Output<L>& out, Count g, Count n, const std::int8_t* at,
                              std::intptr_t advance, const PassRows& rows, TopRow& top,
                              BottomRow& bottom) {
  if (rows.two) {
    const Items wy = run::same_weight(rows.weight);
    for (Count end = g + n; g < end; ++g, at += advance) {
      const Items v = run::interpolated(top(at), bottom(at + rows.next), wy);
      out.store(g, group::rearranged<Member<L>::values, L>(v));
    }
  } else {
    for (Count end = g + n; g < end; ++g, at += advance) {
      out.store(g, group::rearranged<Member<L>::values, L>(top(at)));
    }
  }
}

// A pass whose row values keep no state: the same maker for both rows.
template <Layout L, class Row>
PIKTA_ALWAYS_INLINE void stateless_pass(const Output<L>& out, Count g, Count n,
                                        const std::int8_t* at, std::intptr_t advance,
                                        const PassRows& rows, Row row) {
  pass<L>(out, g, n, at, advance, rows, row, row);
}

// ---- Integral row runs -------------------------------------------------------------

// The columns of a row run, exact in 64 bits: group g's item 0 has its first
// column at X(g) = X0 + 4k g, item j at X(g) + k j, and its second column e
// further (e = 0 on a texel centre).
struct RowColumns {
  std::int64_t k, e, width;
  bool forward;

  std::int64_t lowest(std::int64_t x) const { return forward ? x : x + 3 * k; }
  std::int64_t highest(std::int64_t x) const { return forward ? x + 3 * k + e : x + e; }
  // Every texel of the group lies beyond the edge the run comes from.
  bool before_row(std::int64_t x) const { return forward ? highest(x) < 0 : lowest(x) >= width; }
  // Some texel of the group lies beyond the edge the run comes from.
  bool enters_row(std::int64_t x) const { return forward ? lowest(x) < 0 : highest(x) >= width; }
  // Every texel of the group lies in the row (given that none lies before it).
  bool inside_row(std::int64_t x) const { return forward ? highest(x) < width : lowest(x) >= 0; }
  // Some texel of the group lies in the row (given that none lies before it).
  bool reaches_row(std::int64_t x) const { return forward ? lowest(x) < width : highest(x) >= 0; }
};

// How many groups from g, at column x and inside the row, the passes take;
// `edge_group` says whether the last of them is the far-edge group that a
// transposed run at a step of +-1 computes with the edge texel taken twice.
// Counted in closed form, not group by group: a count per group costs a
// tenth of a short pass.
template <Layout L>
Count pass_length(const RowColumns& c, Count g, Count groups, std::int64_t x, bool& edge_group) {
  edge_group = false;
  const bool shared_texels = c.e == 1 && (c.k == 1 || c.k == -1);
  const auto left = static_cast<std::int64_t>(groups - g);
  if (shared_texels && !c.forward) {
    // Two groups a turn while they fit, then at most one: the untransposed
    // loop stops above column 4, the transposed one goes down to column 2
    // after a turn (its item 3 then takes column 0 twice).
    if constexpr (Member<L>::computes_edge_group) {
      // Turns while x >= 10 and two groups remain after the turn's first.
      const std::int64_t turns =
          x >= 10 && left > 2 ? std::min((x - 10) / 8 + 1, (left - 1) / 2) : 0;
      const std::int64_t n = 2 * turns;
      x -= 8 * turns;
      if (n + 1 < left && x >= 7) return static_cast<Count>(n + 2);
      edge_group = x == 2;
      return static_cast<Count>(n + 1);
    } else {
      // Turns while x >= 7 and both groups of the turn remain.
      const std::int64_t turns = x >= 7 ? std::min((x - 7) / 8 + 1, left / 2) : 0;
      const std::int64_t n = 2 * turns;
      x -= 8 * turns;
      return static_cast<Count>(n < left && x >= 4 ? n + 1 : n);
    }
  }
  // Every next group whose texels all lie in the row; a transposed forward
  // run at a step of 1 also takes the group whose item 3 reaches one column
  // past the row.  Group i lies 4|k| i columns on: forward it fits while its
  // highest column stays below the limit, backward while its lowest stays at
  // or above 0 (group 0 fits either way).
  const bool to_edge = Member<L>::computes_edge_group && shared_texels;
  const std::int64_t limit = to_edge ? c.width + 1 : c.width;
  const std::int64_t group_span = 4 * (c.forward ? c.k : -c.k);
  const std::int64_t fit = c.forward ? (limit - c.highest(x) + group_span - 1) / group_span
                                     : c.lowest(x) / group_span + 1;
  const std::int64_t n = std::min(fit, left);
  edge_group = to_edge && c.highest(x + 4 * c.k * (n - 1)) == c.width;
  return static_cast<Count>(n);
}

// The windows of the passes, and their taps: item j's first texel.
template <int k, bool pairs>
struct RowWindow {
  PIKTA_ALWAYS_INLINE TexelQuad operator()(const std::int8_t* at) const {
    return run::row_window<k, pairs>(at);
  }
  PIKTA_ALWAYS_INLINE const std::int8_t* tap(const std::int8_t* at, int j) const {
    return run::texel_at(at, k * j);
  }
};

template <bool pairs>
struct StridedWindow {
  std::intptr_t stride;
  PIKTA_ALWAYS_INLINE TexelQuad operator()(const std::int8_t* at) const {
    return run::strided_window<pairs>(at, stride);
  }
  PIKTA_ALWAYS_INLINE const std::int8_t* tap(const std::int8_t* at, int j) const {
    return at + stride * j;
  }
};

// The passes of a row run at a step of +-1 with interpolation, the far-edge
// group last where there is one.
template <int k, Layout L>
PIKTA_ALWAYS_INLINE void shared_texel_passes(const Output<L>& out, Count g, Count n,
                                             bool edge_group, const std::int8_t* at,
                                             const PassRows& rows, Items wx,
                                             const run::ItemConstants& consts) {
  constexpr std::intptr_t advance = 16 * k;
  auto top = run::SharedTexelsRow<k, Member<L>::values>::from(at, wx, consts);
  // With one row the maker of the next row is never called: it starts on the
  // first row, so that it reads nothing outside the image.
  auto bottom =
      run::SharedTexelsRow<k, Member<L>::values>::from(rows.two ? at + rows.next : at, wx, consts);
  const Count inner = n - (edge_group ? 1 : 0);
  pass<L>(out, g, inner, at, advance, rows, top, bottom);
  if (edge_group) {
    EdgeOf<run::SharedTexelsRow<k, Member<L>::values>> top_edge{top}, bottom_edge{bottom};
    pass<L>(out, g + inner, 1, at + advance * static_cast<std::intptr_t>(inner), advance, rows,
            top_edge, bottom_edge);
  }
}

// The passes of a row run over n groups from g, whose item 0 has its first
// texel at `at`, by the window and form of the step.
template <Layout L>
void row_passes(const Output<L>& out, Count g, Count n, bool edge_group, const std::int8_t* at,
                std::int64_t k, bool pairs, const PassRows& rows, float weight,
                const run::ItemConstants& consts) {
  const Items wx = run::same_weight(weight);
  const std::intptr_t advance = static_cast<std::intptr_t>(16 * k);
  const auto with = [&](auto row) __attribute__((always_inline)) {
    stateless_pass<L>(out, g, n, at, advance, rows, row);
  };
  const auto plain = [&](auto window) __attribute__((always_inline)) {
    with(FormRow<TexelForm::plain, Member<L>::values, decltype(window)>{window, wx, consts});
  };
  const auto integer = [&](auto window) __attribute__((always_inline)) {
    with(FormRow<TexelForm::integer, Member<L>::values, decltype(window)>{window, wx, consts});
  };
  const std::intptr_t stride = static_cast<std::intptr_t>(4 * k);
  if (!pairs) {
    switch (k) {
      case 1: return plain(RowWindow<1, false>{});
      case 2: return plain(RowWindow<2, false>{});
      case -1: return plain(RowWindow<-1, false>{});
      case -2: return plain(RowWindow<-2, false>{});
      default: return plain(StridedWindow<false>{stride});
    }
  }
  switch (k) {
    case 1: return shared_texel_passes<1, L>(out, g, n, edge_group, at, rows, wx, consts);
    case -1: return shared_texel_passes<-1, L>(out, g, n, edge_group, at, rows, wx, consts);
    case 2: return integer(RowWindow<2, true>{});
    case -2: return integer(RowWindow<-2, true>{});
    default: return integer(StridedWindow<true>{stride});
  }
}

// The row of the passes: row 0 above the image, the last row at or below
// its last row (both one row), else the origin's rows.
inline PassRows row_of_pass(const Setup& s, const ImageDescriptor* desc, std::int32_t& row) {
  const std::int32_t last = desc->max_coord[1];
  const bool two = s.i0y >= 0 && s.i0y < last && !s.same_y;
  row = s.i0y < 0 ? 0 : s.i0y >= last ? last : s.i0y;
  return {two, static_cast<std::intptr_t>(simd::pixel_offset(1, desc->row_pitch)), s.wy};
}

// Leading edge fill, the group reaching across the near edge, the passes,
// the group reaching across the far edge, trailing edge fill.  A fill holds
// the single read at its first item: beyond an edge every item's value
// depends on its row alone.
template <Sampler S, Layout L>
void row_run(const Run<S, L>& r) {
  if (r.groups == 0) return;
  const ImageDescriptor* desc = r.desc;
  const RowColumns c{r.s.kx, r.s.same_x ? 0 : 1, std::int64_t{desc->max_coord[0]} + 1, r.s.kx > 0};
  std::int64_t x = std::int64_t{r.s.i0x} + std::int64_t{r.s.kx} * r.start;
  Count g = 0;
  if (c.before_row(x)) {
    for (; g < r.groups && c.before_row(x); ++g) x += 4 * c.k;
    r.fill(0, g, r.sample_at_first_item(0));
  }
  if (g < r.groups && c.enters_row(x)) {
    r.group_read(g++, true);
    x += 4 * c.k;
  }
  if (g < r.groups && c.inside_row(x)) {
    bool edge_group = false;
    const Count n = pass_length<L>(c, g, r.groups, x, edge_group);
    std::int32_t row = 0;
    const PassRows rows = row_of_pass(r.s, desc, row);
    row_passes<L>(r.out, g, n, edge_group, simd::pixel_address(desc, x, row), c.k, c.e == 1, rows,
                  r.s.wx, run::ItemConstants::from(desc));
    g += n;
    x += 4 * c.k * static_cast<std::int64_t>(n);
  }
  if (g < r.groups && c.reaches_row(x)) r.group_read(g++, true);
  if (g < r.groups) r.fill(g, r.groups, r.sample_at_first_item(g));
}

// ---- Diagonal runs -----------------------------------------------------------------

// One axis of a diagonal run, exact in 64 bits: item j of group g has its
// first tap at v(g) + k j and its second e further.  Forward (k >= 0) it
// enters at 0 and leaves at n, backward at n - 1 and -1.
struct DiagonalAxis {
  std::int64_t k, e, n;

  // Item 0 has not yet entered on this axis.
  bool before(std::int64_t v) const { return k >= 0 ? v < 0 : v + e >= n; }
  // Item 3 is still inside on this axis.
  bool within(std::int64_t v) const { return k >= 0 ? v + 3 * k + e < n : v + 3 * k >= 0; }
};

template <Sampler S, Layout L>
void diagonal(const Run<S, L>& r) {
  const ImageDescriptor* desc = r.desc;
  const DiagonalAxis ax{r.s.kx, r.s.same_x ? 0 : 1, std::int64_t{desc->max_coord[0]} + 1};
  const DiagonalAxis ay{r.s.ky, r.s.same_y ? 0 : 1, std::int64_t{desc->max_coord[1]} + 1};
  std::int64_t x = std::int64_t{r.s.i0x} + ax.k * r.start;
  std::int64_t y = std::int64_t{r.s.i0y} + ay.k * r.start;
  const auto inside = [&](std::int64_t u, std::int64_t v) { return ax.within(u) && ay.within(v); };
  Count g = 0;
  // Group reads while the line has not entered; once a group's item 3 has
  // left on some axis, no later group comes inside, and the rest are group
  // reads too.
  while (g < r.groups && (ax.before(x) || ay.before(y)) && inside(x, y)) {
    r.group_read(g++, false);
    x += 4 * ax.k;
    y += 4 * ay.k;
  }
  if (g < r.groups && !ax.before(x) && !ay.before(y) && inside(x, y)) {
    Count n = 1;
    for (std::int64_t u = x + 4 * ax.k, v = y + 4 * ay.k; g + n < r.groups && inside(u, v);
         u += 4 * ax.k, v += 4 * ay.k) {
      ++n;
    }
    const std::intptr_t stride = static_cast<std::intptr_t>(
        simd::pixel_offset(r.s.kx, 4) + simd::pixel_offset(r.s.ky, desc->row_pitch));
    const PassRows rows{ay.e == 1,
                        static_cast<std::intptr_t>(simd::pixel_offset(1, desc->row_pitch)), r.s.wy};
    const run::ItemConstants k = run::ItemConstants::from(desc);
    const Items wx = run::same_weight(r.s.wx);
    const std::int8_t* at = simd::pixel_address(desc, x, y);
    if (ax.e == 0) {
      stateless_pass<L>(
          r.out, g, n, at, 4 * stride, rows,
          FormRow<TexelForm::plain, Member<L>::values, StridedWindow<false>>{{stride}, wx, k});
    } else {
      stateless_pass<L>(
          r.out, g, n, at, 4 * stride, rows,
          FormRow<TexelForm::integer, Member<L>::values, StridedWindow<true>>{{stride}, wx, k});
    }
    g += n;
  }
  for (; g < r.groups; ++g) r.group_read(g, false);
}

// ---- The run read ------------------------------------------------------------------

template <Sampler S, Layout L>
int read_array(const ImageDescriptor* desc, std::int32_t start, Count count, const Output<L>& out,
               __m128 origin, __m128 step) {
  const Run<S, L> r{desc, start, run::group_count(count), out,
                    set_up<L>(desc, start, count, origin, step)};
  switch (r.s.path) {
    case Path::general: general_path(r); break;
    case Path::zero_step: zero_step(r); break;
    case Path::fractional_row: fractional_row(r); break;
    case Path::forward_row:
    case Path::backward_row: row_run(r); break;
    case Path::diagonal: diagonal(r); break;
  }
  return 0;
}

}  // namespace pikta::PIKTA_NS::edge_run
