/*
 * Works out in scalar code which floats a run with whole-texel steps stores, and by which path
 * each group of four items gets them. integral_run tests the arguments, fills an Origin with the
 * first taps, weights and steps, sizes the result, and hands both to row_run when the y step is
 * zero, otherwise to run_2d. Both walk the groups in order, moving lane 0 by four steps per group,
 * and write through a shared Run. Because the steps are whole, one pair of weights serves all
 * interpolated groups; edge groups go back to coordinates and border_sample.
 */
#include "tests/reference/integral_runs.h"

#include <cmath>
#include <cstring>

#include "tests/reference/border_run.h"
#include "tests/reference/reference.h"

namespace pikta::reference {
namespace {

float read_constant(const ImageDescriptor& desc, int offset) {
  float v;
  std::memcpy(&v, static_cast<const char*>(desc.read_constants) + offset, 4);
  return v;
}

// A float converted to a 32-bit integer, nearest even; -2^31 for NaN, the
// infinities and every value out of range.
std::int32_t to_int_nearest(float v) {
  // The negated test also catches NaN, which fails both comparisons; the cast below would be
  // undefined for it.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(std::nearbyint(v));
}

float lerp(float u, float v, float w) { return u + w * (v - u); }

// Everything the integral paths start from.
struct Origin {
  // The weights a and b belong to the first tap of each axis. An exact axis has weight zero, so
  // its second tap is neither counted in the spans nor read.
  const ImageDescriptor* desc;
  RunArgs args;
  std::uint64_t groups;
  std::int32_t k, ky;
  std::int32_t x0, y0;  // left tap and top row of item `start`
  std::int32_t width, height;
  float a, b;
  bool exact_x, exact_y;
  float scale;
  bool channel_major;

  int dx() const { return exact_x ? 0 : 1; }
  int dy() const { return exact_y ? 0 : 1; }

  // Does no bounds check: row and column must already lie inside the image.
  std::int8_t byte(std::int64_t column, std::int64_t row, int channel) const {
    const auto* p = static_cast<const std::int8_t*>(desc->data);
    return p[4 * column + row * desc->row_pitch + channel];
  }
  float conv(std::int8_t q) const {
    const float m = static_cast<float>(q) * scale;
    // Clamps after scaling: with a scale of 1/127, -128 gives about -1.008 and becomes -1.
    return m > -1.0f ? m : -1.0f;
  }
  // A texel of the row converted; a column outside counts as zero, unread.
  float converted(std::int64_t column, std::int64_t row, int channel) const {
    if (column < 0 || column >= width) return 0.0f;
    return conv(byte(column, row, channel));
  }
  // The integer-domain value of the texels at `left` and `left` + 1.
  float integer_domain(std::int64_t left, std::int64_t row, int channel) const {
    // Here -128 is raised before the interpolation, since no clamp follows the scaling.
    auto raised = [](std::int8_t q) { return q < -127 ? -127 : static_cast<int>(q); };
    const int q0 = raised(byte(left, row, channel));
    const int q1 = raised(byte(left + 1, row, channel));
    return (static_cast<float>(q0) + a * static_cast<float>(q1 - q0)) * scale;
  }
};

struct Run {
  const Origin& o;
  IntegralRun& out;

  float* item(std::uint64_t g, int j) { return &out.items[16 * g + 4 * j]; }

  void zeros(std::uint64_t g) {
    for (int i = 0; i < 16; ++i) out.items[16 * g + i] = 0.0f;
    out.kinds[g] = GroupKind::zeros;
  }
  // The border sample of each item at its own coordinate.
  void edge(std::uint64_t g, bool stepped_rows) {
    for (int j = 0; j < 4; ++j) {
      // The sum wraps in 32 bits; unsigned arithmetic keeps that defined.
      const auto index = static_cast<std::int32_t>(static_cast<std::uint32_t>(o.args.start) +
                                                   static_cast<std::uint32_t>(4 * g + j));
      const float t = static_cast<float>(index);
      const float x = o.args.origin[0] + o.args.step[0] * t;
      const float y = stepped_rows ? o.args.origin[1] + o.args.step[1] * t : o.args.origin[1];
      const Lanes sample = border_sample(*o.desc, x, y);
      std::memcpy(item(g, j), sample.bits, 16);
    }
    out.kinds[g] = GroupKind::edge;
  }
};

bool row_inside(const Origin& o, std::int64_t row) { return row >= 0 && row < o.height; }

// The row value of one item with its left tap at `column` on `row`.
using RowValue = float (*)(const Origin&, std::int64_t column, std::int64_t row, int channel);

float plain_value(const Origin& o, std::int64_t c, std::int64_t r, int ch) {
  return o.converted(c, r, ch);
}
float conversion_first_value(const Origin& o, std::int64_t c, std::int64_t r, int ch) {
  return lerp(o.converted(c, r, ch), o.converted(c + 1, r, ch), o.a);
}
// Both taps are read unchecked, so the caller's span test must cover column c + 1 as well.
float integer_domain_value(const Origin& o, std::int64_t c, std::int64_t r, int ch) {
  return o.integer_domain(c, r, ch);
}

// ---- row runs -------------------------------------------------------------------

void row_run(const Origin& o, Run& run) {
  const bool forward = o.k > 0;
  const std::int64_t k = o.k, dx = o.dx(), W = o.width;
  const std::uint64_t G = o.groups;
  // k is not zero here, because integral_run refuses a run with both steps zero. Only unit steps
  // convert before interpolating; the order matters for rounding.
  RowValue value = o.exact_x                 ? plain_value
                   : (o.k == 1 || o.k == -1) ? conversion_first_value
                                             : integer_domain_value;
  const bool outer_lane_group = o.channel_major && !o.exact_x && (o.k == 1 || o.k == -1);
  // Spans: forward columns X .. X + 3k + dx; backward X + 3k .. X + dx.
  auto wholly_before = [&](std::int64_t X) {
    return forward ? X + 3 * k + dx < 0 : X + 3 * k >= W;
  };
  auto reaches_over = [&](std::int64_t X) { return forward ? X < 0 : X + dx >= W; };
  auto inside = [&](std::int64_t X) { return forward ? X + 3 * k + dx < W : X + 3 * k >= 0; };
  // Used while the top row is outside, when nothing is read, so a group may reach a little past
  // the edge. With k = 1, dx = 1 and W = 8, inside stops at X = 3 but this admits X = 4.
  auto zero_reach = [&](std::int64_t X) { return forward ? X + 3 * k + dx <= W : X + 3 * k >= -2; };
  auto touches = [&](std::int64_t X) { return forward ? X < W : X + dx >= 0; };
  // For unit steps in the channel-major layout the pass may take one more group, whose outermost
  // tap is one column outside and counts as zero through converted. Backward, that is the group at
  // X = 2, with taps 3 down to -1, and only an even number of groups after the first: from first_X
  // = 10 (10, 6, 2) it is taken, from 6 (6, 2) it is left to the edge read.
  auto kernel_covers = [&](std::int64_t X, std::int64_t first_X) {
    if (outer_lane_group && forward) return X + 4 <= W;
    if (outer_lane_group) return inside(X) || (X == 2 && (first_X - 2) % 8 == 0);
    return inside(X);
  };

  std::uint64_t g = 0;
  std::int64_t X = o.x0;
  while (g < G && wholly_before(X)) run.zeros(g++), X += 4 * k;
  // One edge group is enough. Forward, a group not wholly before has X >= -3k - dx, so the next
  // starts at k - dx or later, which is at least 0.
  if (g < G && W > 0 && reaches_over(X)) run.edge(g++, false), X += 4 * k;
  if (g < G && inside(X)) {
    const std::uint64_t first = g;
    const std::int64_t first_X = X;
    const std::int64_t top = o.y0, bottom = o.y0 + 1;
    std::uint64_t end = first;
    for (std::int64_t Xg = first_X; end < G; ++end, Xg += 4 * k) {
      // The first group has already passed inside, so only later ones are tested.
      if (end > first && !(row_inside(o, top) ? kernel_covers(Xg, first_X) : zero_reach(Xg))) break;
      for (int j = 0; j < 4; ++j)
        for (int ch = 0; ch < 4; ++ch)
          run.item(end, j)[ch] = row_inside(o, top) ? value(o, Xg + k * j, top, ch) : 0.0f;
      run.out.kinds[end] = GroupKind::pass;
    }
    // The second pass blends the bottom row into the stored top values and sets the final end. It
    // can stop earlier than the first pass, never later; groups it drops are overwritten below as
    // edge or zeros.
    if (!o.exact_y) {
      end = first;
      for (std::int64_t Xg = first_X; end < G; ++end, Xg += 4 * k) {
        if (end > first && !(row_inside(o, bottom) ? kernel_covers(Xg, first_X) : inside(Xg)))
          break;
        for (int j = 0; j < 4; ++j)
          for (int ch = 0; ch < 4; ++ch) {
            float& v = run.item(end, j)[ch];
            const float u = row_inside(o, bottom) ? value(o, Xg + k * j, bottom, ch) : 0.0f;
            // A bottom row outside is a blend against zero: v = 0.5 with b = 0.25 gives 0.375.
            v = row_inside(o, bottom) ? lerp(v, u, o.b) : v - o.b * v;
          }
      }
    }
    g = end;
    // Restores the position of group g, counted from the groups the last pass kept.
    X = first_X + 4 * k * static_cast<std::int64_t>(end - first);
  }
  // Again one group suffices: forward, a group that is not inside has its last tap at W or beyond,
  // so the next starts at W or later.
  if (g < G && W > 0 && touches(X)) run.edge(g++, false);
  while (g < G) run.zeros(g++);
}

// ---- 2D runs --------------------------------------------------------------------

void run_2d(const Origin& o, Run& run) {
  const std::int64_t k = o.k, ky = o.ky, dx = o.dx(), dy = o.dy(), W = o.width, H = o.height;
  const bool left = k < 0, up = ky < 0;
  const std::uint64_t G = o.groups;
  // The extreme taps of the group whose lane 0 is at (X, Y).
  auto min_col = [&](std::int64_t X) { return left ? X + 3 * k : X; };
  auto max_col = [&](std::int64_t X) { return left ? X + dx : X + 3 * k + dx; };
  auto min_row = [&](std::int64_t Y) { return up ? Y + 3 * ky : Y; };
  auto max_row = [&](std::int64_t Y) { return up ? Y + dy : Y + 3 * ky + dy; };
  auto rows_before = [&](std::int64_t Y) { return up ? min_row(Y) >= H : max_row(Y) < 0; };
  auto cols_before = [&](std::int64_t X) { return left ? min_col(X) >= W : max_col(X) < 0; };
  // Lane 0's taps on the entering sides, and on the leaving sides.
  auto head = [&](std::int64_t X, std::int64_t Y) {
    // Only lane 0 is tested, so a group whose later lanes are already inside still counts as
    // entering.
    return (left ? X + dx >= W : X < 0) || (up ? Y + dy >= H : Y < 0);
  };
  auto blend = [&](std::int64_t X, std::int64_t Y) {
    // All taps of all four lanes must be inside, because the pass below reads texels without
    // checking rows.
    return min_col(X) >= 0 && max_col(X) < W && min_row(Y) >= 0 && max_row(Y) < H;
  };
  auto tail = [&](std::int64_t X, std::int64_t Y) {
    // Either axis is enough, so a group that has left on one axis is still read as an edge group
    // while lane 0 has not left on the other.
    return (up ? Y + dy >= 0 : Y < H) || (left ? X + dx >= 0 : X < W);
  };
  // Unlike row runs, 2D runs use the integer domain for unit steps too.
  RowValue value = o.exact_x ? plain_value : integer_domain_value;

  std::uint64_t g = 0;
  std::int64_t X = o.x0, Y = o.y0;
  auto advance = [&] { ++g, X += 4 * k, Y += 4 * ky; };
  while (g < G && rows_before(Y)) run.zeros(g), advance();
  while (g < G && cols_before(X)) run.zeros(g), advance();
  if (g < G && W > 0) {
    while (g < G && head(X, Y)) {
      run.edge(g, true), advance();
      // A run going left gets at most one edge group here; the next goes to the pass, the closing
      // edge read or the zeros.
      if (left) break;
    }
  }
  if (g < G && blend(X, Y)) {
    do {
      for (int j = 0; j < 4; ++j)
        for (int ch = 0; ch < 4; ++ch) {
          const std::int64_t c = X + k * j, r = Y + ky * j;
          float v = value(o, c, r, ch);
          // r + 1 is inside, since dy is 1 whenever this row is read.
          if (!o.exact_y) v = lerp(v, value(o, c, r + 1, ch), o.b);
          run.item(g, j)[ch] = v;
        }
      run.out.kinds[g] = GroupKind::pass;
      advance();
    } while (g < G && blend(X, Y));
  }
  if (g < G && W > 0) {
    while (g < G && tail(X, Y)) {
      run.edge(g, true), advance();
      if (left) break;
    }
  }
  while (g < G) run.zeros(g), advance();
}

}  // namespace

bool integral_run(const ImageDescriptor& desc, const RunArgs& args, bool channel_major,
                  IntegralRun& result) {
  // Rounds up without forming count + 3, which could overflow: a count of 5 gives 2 groups.
  const std::uint64_t groups = args.count / 4 + (args.count % 4 != 0);
  const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(args.start) +
                                           static_cast<std::uint32_t>(args.count) - 1u);
  const RunLine line{{args.origin[0], args.origin[1], 0, 0}, {args.step[0], args.step[1], 0, 0}};
  if (run_wholly_in_border(desc, args.start, args.count, line)) return false;
  // The tolerance shrinks as the last index grows: n = 1024 requires a fraction below 1 - 2^-13,
  // and n = 2^23 gives 0, which no fraction passes.
  const float threshold = 1.0f - std::fabs(static_cast<float>(n) * 0x1p-23f);
  Origin o{};
  o.desc = &desc;
  o.args = args;
  o.groups = groups;
  o.channel_major = channel_major;
  o.scale = read_constant(desc, PIKTA_RC_SNORM_SCALE);
  std::int32_t steps[2], first_tap[2];
  float weight[2];
  bool exact[2];
  for (int axis = 0; axis < 2; ++axis) {
    const std::int32_t s = to_int_nearest(args.step[axis]);
    // Written as a negated equality so that a NaN step is refused too.
    if (!(static_cast<float>(s) == args.step[axis])) return false;
    // Texel centres lie at halves: an origin of 3.75 gives p = 3.25, tap 3 and weight 0.25, while
    // 3.5 gives p = 3 exactly and a single tap.
    const float p = args.origin[axis] - 0.5f;
    const float f = std::floor(p);
    if (!(p - f < threshold)) return false;
    if (!(p > -0x1p30f && p < 0x1p30f)) return false;
    const std::int64_t i0 = static_cast<std::int64_t>(f);
    // Reaches to the end of one group past the run. Taps are linear in the index, so testing both
    // ends bounds those between, and the narrowing to 32 bits below loses nothing.
    const std::int64_t last_index = static_cast<std::int64_t>(args.start) + 4 * groups + 3;
    for (std::int64_t j : {static_cast<std::int64_t>(args.start), last_index}) {
      const std::int64_t tap = i0 + s * j;
      if (!(tap > -(std::int64_t{1} << 30) && tap < (std::int64_t{1} << 30))) return false;
    }
    steps[axis] = s;
    first_tap[axis] = static_cast<std::int32_t>(i0);
    weight[axis] = p - f;
    exact[axis] = f == p;
  }
  if (args.step[0] == 0.0f && args.step[1] == 0.0f) return false;
  o.k = steps[0];
  o.ky = steps[1];
  o.x0 = static_cast<std::int32_t>(first_tap[0] + static_cast<std::int64_t>(o.k) * args.start);
  o.y0 = static_cast<std::int32_t>(first_tap[1] + static_cast<std::int64_t>(o.ky) * args.start);
  o.width = desc.max_coord[0] + 1;
  o.height = desc.max_coord[1] + 1;
  o.a = weight[0];
  o.b = weight[1];
  o.exact_x = exact[0];
  o.exact_y = exact[1];

  // The result is touched only after all tests have passed, so a false return leaves the caller's
  // contents as they were.
  result.items.assign(16 * groups, 0.0f);
  result.kinds.assign(groups, GroupKind::zeros);
  Run run{o, result};
  if (args.step[1] != 0.0f) {
    run_2d(o, run);
  } else {
    row_run(o, run);
  }
  return true;
}

// A run that enters, crosses and leaves the image may read "zeppez".
std::string group_kinds(const IntegralRun& run) {
  std::string s;
  for (GroupKind kind : run.kinds) {
    s += kind == GroupKind::zeros ? 'z' : kind == GroupKind::edge ? 'e' : 'p';
  }
  return s;
}

}  // namespace pikta::reference
