/*
 * Predicts, one item at a time, what a run over whole texels should store. origin_of splits an
 * origin into first texel, weights and on-centre flags; the plan functions walk integer columns
 * and rows to sort groups of four items into stretches; pass_value then computes the channels of
 * an item in a pass. The plans use only integers and flags, so weights matter in pass_value alone.
 */
#include "tests/array/edge_run_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pikta::test::edge_model {

namespace {
constexpr float kScale = 1.0f / 127.0f;
constexpr float kCap = 1073741824.0f;

float capped(float v) { return v < kCap ? v : kCap; }  // NaN gives the cap
}  // namespace

// Texel centres lie at i + 0.5, so 3.75 gives column 3 with weight 0.25, while 3.5 gives column 3,
// weight 0 and same_x.
Origin origin_of(float ox, float oy) {
  Origin o{};
  o.cx = capped(ox);
  o.cy = capped(oy);
  const float px = o.cx + -0.5f;
  const float py = o.cy + -0.5f;
  const float fx = std::floor(px);
  const float fy = std::floor(py);
  o.i0 = static_cast<std::int64_t>(fx);
  o.j0 = static_cast<std::int64_t>(fy);
  o.a = px - fx;
  o.b = py - fy;
  o.same_x = fx == px;
  o.same_y = fy == py;
  return o;
}

float plain(int q) { return std::max(static_cast<float>(q) * kScale, -1.0f); }

float converted(int q0, int q1, float w) {
  const float c0 = plain(q0);
  const float c1 = plain(q1);
  return c0 + w * (c1 - c0);
}

// Scales once, after interpolating, where converted scales both ends first, so the last bits can
// differ. Raising -128 to -127 matches the lower bound in plain.
float integer_domain(int q0, int q1, float w) {
  q0 = std::max(q0, -127);
  q1 = std::max(q1, -127);
  return (static_cast<float>(q0) + w * static_cast<float>(q1 - q0)) * kScale;
}

namespace {

// How many groups from g, at column x, the pass of a run at k = +-1 with
// interpolation takes, as the layout's loop takes them (two a turn, then at
// most one).
std::size_t shared_texel_pass(std::int64_t k, std::int64_t x, std::int64_t w, std::size_t g,
                              std::size_t groups, bool transposed) {
  std::size_t n = 0;
  if (k == 1 && !transposed) {
    // Two groups cover x to x + 7 and read x + 8 as a neighbour. With w = 16, x = 0 and five
    // groups, n is 3, leaving columns 12 to 15 to a group read.
    for (; g + n + 1 < groups && x + 9 <= w; n += 2) x += 8;
    if (g + n < groups && x + 5 <= w) ++n;
  } else if (k == 1) {
    // Pairs continue only while a further group remains whose own columns fit, so the closing line
    // can take one unchecked; the caller has tested the first. The same 16-column row gives n = 4.
    for (; g + n + 2 < groups && x + 12 <= w; n += 2) x += 8;
    n += g + n + 1 < groups && x + 8 <= w ? 2 : 1;
  } else if (!transposed) {
    for (; g + n + 1 < groups && x >= 7; n += 2) x -= 8;
    if (g + n < groups && x >= 4) ++n;
  } else {
    for (; g + n + 2 < groups && x >= 10; n += 2) x -= 8;
    n += g + n + 1 < groups && x >= 7 ? 2 : 1;
  }
  return n;
}

}  // namespace

std::vector<Stretch> row_run_plan(std::int64_t x0, std::int64_t k, bool same_x, std::int64_t w,
                                  std::size_t groups, bool transposed) {
  const std::int64_t e = same_x ? 0 : 1;
  const bool forward = k > 0;
  const auto lowest = [&](std::int64_t x) { return forward ? x : x + 3 * k; };
  const auto highest = [&](std::int64_t x) { return forward ? x + 3 * k + e : x + e; };
  // Groups that no later step marks stay fill. With x0 = -10, k = 2, same_x, w = 16 and five
  // groups, the plan is fill, group_read, pass, group_read, fill.
  std::vector<Stretch> plan(groups, Stretch::fill);
  std::size_t g = 0;
  std::int64_t x = x0;
  while (g < groups && (forward ? highest(x) < 0 : lowest(x) >= w)) {
    ++g;
    x += 4 * k;
  }
  // No loop is needed: once a group reaches the row, the next one starts past the entry edge.
  if (g < groups && (forward ? lowest(x) < 0 : highest(x) >= w)) {
    plan[g++] = Stretch::group_read;
    x += 4 * k;
  }
  if (g < groups && (forward ? highest(x) < w : lowest(x) >= 0)) {
    std::size_t n = 0;
    if (!same_x && (k == 1 || k == -1)) {
      n = shared_texel_pass(k, x, w, g, groups, transposed);
    } else {
      for (std::int64_t next = x; g + n < groups && (n == 0 || (forward ? highest(next) < w
                                                                         : lowest(next) >= 0));
           next += 4 * k) {
        ++n;
      }
    }
    for (std::size_t i = 0; i < n; ++i) plan[g + i] = Stretch::pass;
    g += n;
    x += 4 * k * static_cast<std::int64_t>(n);
  }
  if (g < groups && (forward ? lowest(x) < w : highest(x) >= 0)) plan[g] = Stretch::group_read;
  return plan;
}

std::vector<Stretch> diagonal_plan(std::int64_t x, std::int64_t y, std::int64_t kx,
                                   std::int64_t ky, bool same_x, bool same_y, std::int64_t w,
                                   std::int64_t h, std::size_t groups) {
  const std::int64_t sx = same_x ? 0 : 1;
  const std::int64_t sy = same_y ? 0 : 1;
  // Each axis moves one way or stands still, so a group's first item decides the entry edge and
  // its last item the exit edge.
  const auto head = [&](std::int64_t u, std::int64_t v) {
    return (kx >= 0 ? u < 0 : u + sx >= w) || (ky > 0 ? v < 0 : v + sy >= h);
  };
  const auto interior = [&](std::int64_t u, std::int64_t v) {
    return (kx >= 0 ? u + 3 * kx + sx < w : u + 3 * kx >= 0) &&
           (ky > 0 ? v + 3 * ky + sy < h : v + 3 * ky >= 0);
  };
  std::vector<Stretch> plan(groups, Stretch::group_read);
  std::size_t g = 0;
  for (; g < groups && head(x, y); ++g) x += 4 * kx, y += 4 * ky;
  for (; g < groups && interior(x, y); ++g) {
    plan[g] = Stretch::pass;
    x += 4 * kx;
    y += 4 * ky;
  }
  return plan;
}

void pass_value(const host::Image& image, const Origin& o, const PassItem& item,
                std::uint32_t bits[4]) {
  const std::int64_t w = image.width();
  const std::int64_t last_row = image.height() - 1;
  std::int64_t row = item.row;
  bool two_rows = !o.same_y;
  if (item.row_run) {
    // Must precede the clamp: row -3 becomes 0 but still reads one row.
    two_rows = two_rows && row >= 0 && row < last_row;
    row = std::clamp<std::int64_t>(row, 0, last_row);
  }
  // Only the transposed edge groups at k = +-1 reach one column past the row;
  // they take the edge texel twice.
  const auto col = [&](std::int64_t c) { return static_cast<int>(std::clamp<std::int64_t>(c, 0, w - 1)); };
  const int c0 = col(item.column);
  const int c1 = col(item.column + 1);
  for (int ch = 0; ch < 4; ++ch) {
    const auto row_value = [&](std::int64_t r) {
      const int q0 = image.pixel(c0, static_cast<int>(r))[ch];
      if (!item.interpolate) return plain(q0);
      const int q1 = image.pixel(c1, static_cast<int>(r))[ch];
      return item.converted ? converted(q0, q1, o.a) : integer_domain(q0, q1, o.a);
    };
    const float v = row_value(row);
    float value = v;
    if (two_rows) value = v + o.b * (row_value(row + 1) - v);
    std::memcpy(&bits[ch], &value, 4);
  }
}

}  // namespace pikta::test::edge_model
