// What every run read keeps, whatever computes its groups: whole groups
// stored and nothing else, result 0, nothing stored for no group; and the
// common loop: each group is its read4 at the line's coordinates, formed from
// float indices that are converted once and then advanced by 4.0.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "host/image.h"
#include "tests/array/run_calls.h"
#include "tests/support/sampler_modes.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Image;
using pikta::host::ImageSpec;
using pikta::test::Item;
using pikta::test::Layout;
using pikta::test::RunArgs;
using pikta::test::RunOutput;
using pikta::test::Variant;

using pikta::test::kLayouts;

// Every run read, and whether the common loop computes it.
struct Member {
  unsigned mode;
  bool common;
};
constexpr Member kMembers[] = {{0, true},  {1, false},  {2, true},   {8, true},
                               {9, false}, {10, true},  {11, true},  {12, true},
                               {16, true}, {17, false}, {18, false}, {24, true},
                               {25, true}, {26, true},  {27, true},  {28, true}};

using pikta::test::normalized;
bool nearest(unsigned mode) { return (mode & 16) == 0; }
// Modes whose coordinates must stay inside the image (clamp_none), or within
// 2^31 (repeat modes), for every item.
bool inside_only(unsigned mode) { return (mode & 7) == 0; }

constexpr int kWidth = 16;
constexpr int kHeight = 8;

// R is the column, G the row: items show where they were sampled.
struct CodedImage : Image {
  CodedImage() : Image(ImageSpec{.width = kWidth, .height = kHeight}) {
    fill([](int x, int y, int, int c) { return c == 0 ? x : c == 1 ? y : 100 - 7 * c; });
  }
};

// A line inside the image for items -20 to 40, in the mode's units.
RunArgs inside_run(unsigned mode, std::int32_t start, std::uintptr_t count) {
  RunArgs run{.start = start, .count = count, .origin = {7.5f, 3.5f}, .step = {0.125f, 0.0625f}};
  if (normalized(mode)) {
    for (float* v : {run.origin, run.step}) {
      v[0] /= kWidth;
      v[1] /= kHeight;
    }
  }
  return run;
}

class RunContract : public ::testing::TestWithParam<Variant> {
 protected:
  template <class Body>
  void for_each_member(Body body) {
    for (const Member& m : kMembers)
      for (Layout layout : kLayouts)
        body(m, layout);
  }
};

TEST_P(RunContract, StoresWholeGroupsAndNothingElse) {
  const CodedImage image;
  for_each_member([&](const Member& m, Layout layout) {
    RunOutput out(layout, 24);
    for (std::int32_t start : {0, -5, 7})
      for (std::uintptr_t count : {1u, 2u, 3u, 4u, 5u, 8u, 13u}) {
        out.reset();
        EXPECT_EQ(pikta::test::call_run(GetParam(), m.mode, image.desc(),
                                        inside_run(m.mode, start, count), out),
                  0);
        EXPECT_TRUE(out.written_exactly((count + 3) / 4 * 4))
            << "mode " << m.mode << " start " << start << " count " << count;
      }
  });
}

TEST_P(RunContract, NoGroupStoresNothing) {
  const CodedImage image;
  constexpr std::uintptr_t kMax = std::numeric_limits<std::uintptr_t>::max();
  for_each_member([&](const Member& m, Layout layout) {
    RunOutput out(layout, 8);
    // A count within 3 of the largest value wraps to no group.
    for (std::uintptr_t count : {std::uintptr_t{0}, kMax - 2, kMax - 1, kMax}) {
      // A row outside the image, for the members that fill such rows.
      RunArgs run = inside_run(m.mode, 0, count);
      run.origin[1] = -1.0f;
      run.step[0] = 1.0f;
      run.step[1] = 0.0f;
      EXPECT_EQ(pikta::test::call_run(GetParam(), m.mode, image.desc(), run, out), 0);
      EXPECT_TRUE(out.written_exactly(0)) << "mode " << m.mode << " count " << count;
    }
  });
}

TEST_P(RunContract, CommonMembersWithoutGroupsReadNothing) {
  constexpr std::uintptr_t kMax = std::numeric_limits<std::uintptr_t>::max();
  for_each_member([&](const Member& m, Layout layout) {
    if (!m.common) return;
    RunOutput out(layout, 4);
    for (std::uintptr_t count : {std::uintptr_t{0}, kMax}) {
      EXPECT_EQ(
          pikta::test::call_run(GetParam(), m.mode, nullptr, inside_run(m.mode, 0, count), out), 0);
      EXPECT_TRUE(out.written_exactly(0));
    }
  });
}

// The float index of each item where the indices round, seen through the
// column that an unnormalized nearest run samples: origin.x + step.x x t is
// exact for these values, and origin.x brings it into the image.
TEST_P(RunContract, IndicesAreConvertedOnceAndAdvancedByFour) {
  const CodedImage image;
  constexpr std::int32_t k24 = 1 << 24, k26 = 1 << 26;
  struct Case {
    std::int32_t start;
    std::uintptr_t count;
    float origin_x;
    float step_x;
    std::vector<float> x;  // per item, the x it is sampled at
  };
  const Case cases[] = {
      {-5, 8, 6.0f, 1.0f, {1, 2, 3, 4, 5, 6, 7, 8}},
      // From 2^24 on, neighbouring indices share a float.
      {k24 - 6, 12, -(k24 - 8.0f), 1.0f, {2, 3, 4, 5, 6, 7, 8, 8, 10, 12, 12, 12}},
      // From 2^26 on, adding 4.0 leaves the index where it is.
      {k26 - 4, 16, -(k26 - 8.0f), 1.0f, {4, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
      // The 32-bit addition wraps: 2^31 - 2 and 2^31 - 1 both become 2^31,
      // -2^31 and -2^31 + 1 both -2^31, and adding 4.0 changes nothing.  A
      // step of 2^-29 maps them to +-4.
      {std::numeric_limits<std::int32_t>::max() - 1,
       8,
       8.0f,
       1.0f / (1 << 29),
       {12, 12, 4, 4, 12, 12, 4, 4}},
  };
  for (unsigned mode : {0u, 2u}) {
    for (Layout layout : kLayouts) {
      for (const Case& c : cases) {
        RunOutput out(layout, c.x.size());
        const RunArgs run{.start = c.start,
                          .count = c.count,
                          .origin = {c.origin_x, 4.5f},
                          .step = {c.step_x, 0.0f}};
        pikta::test::call_run(GetParam(), mode, image.desc(), run, out);
        for (std::size_t i = 0; i < c.x.size(); ++i)
          EXPECT_EQ(out.item(i),
                    pikta::test::single_item(GetParam(), mode, image.desc(), c.x[i], 4.5f))
              << "mode " << mode << " start " << c.start << " item " << i;
      }
    }
  }
}

// A random line for `mode`: clamp_none keeps every item of every group at
// least a texel inside the image, the other modes also cross its edges.
RunArgs random_run(std::mt19937& rng, unsigned mode) {
  std::uniform_int_distribution<std::int32_t> start_of(-40, 40);
  std::uniform_int_distribution<std::uintptr_t> count_of(1, 37);
  RunArgs run{.start = start_of(rng), .count = count_of(rng)};
  const std::int32_t last = run.start + std::int32_t((run.count + 3) / 4 * 4) - 1;
  const float size[2] = {kWidth, kHeight};
  for (int axis = 0; axis < 2; ++axis) {
    const float lo = inside_only(mode) ? 1.0f : -0.3f * size[axis];
    const float hi = inside_only(mode) ? size[axis] - 1.0f : 1.3f * size[axis];
    std::uniform_real_distribution<float> point(lo, hi);
    const float first = point(rng), end = point(rng);
    run.step[axis] = last == run.start ? 0.0f : (end - first) / float(last - run.start);
    run.origin[axis] = first - run.step[axis] * float(run.start);
    if (normalized(mode)) {
      run.origin[axis] /= size[axis];
      run.step[axis] /= size[axis];
    }
  }
  return run;
}

// The coordinates of group g, as the run contract forms them.
void group_coordinates(const RunArgs& run, std::uintptr_t g, float x[4], float y[4]) {
  for (int k = 0; k < 4; ++k) {
    float t = float(std::int32_t(std::uint32_t(run.start) + std::uint32_t(k)));
    for (std::uintptr_t i = 0; i < g; ++i) t += 4.0f;
    const float sx = run.step[0] * t, sy = run.step[1] * t;
    x[k] = run.origin[0] + sx;
    y[k] = run.origin[1] + sy;
  }
}

TEST_P(RunContract, CommonLoopStoresTheRead4OfEveryGroup) {
  Image image(ImageSpec{.width = kWidth, .height = kHeight});
  image.fill([](int x, int y, int, int c) { return (x * 37 + y * 101 + c * 59) % 256 - 128; });
  std::mt19937 rng(31);
  for (const Member& m : kMembers) {
    if (!m.common) continue;
    for (int round = 0; round < 40; ++round) {
      const RunArgs run = random_run(rng, m.mode);
      const std::uintptr_t groups = (run.count + 3) / 4;
      RunOutput outs[2] = {RunOutput(Layout::untransposed, 4 * groups),
                           RunOutput(Layout::transposed, 4 * groups)};
      for (RunOutput& out : outs) {
        pikta::test::call_run(GetParam(), m.mode, image.desc(), run, out);
        for (std::uintptr_t g = 0; g < groups; ++g) {
          float x[4], y[4];
          group_coordinates(run, g, x, y);
          Item expected[4];
          pikta::test::read4_items(GetParam(), out.layout(), m.mode, image.desc(), x, y, expected);
          for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(out.item(4 * g + k), expected[k])
                << "mode " << m.mode << " start " << run.start << " item " << 4 * g + k;
            // A nearest lane is the single read at its own coordinates.
            if (nearest(m.mode))
              ASSERT_EQ(out.item(4 * g + k),
                        pikta::test::single_item(GetParam(), m.mode, image.desc(), x[k], y[k]));
          }
        }
      }
      for (std::uintptr_t i = 0; i < 4 * groups; ++i)
        ASSERT_EQ(outs[0].item(i), outs[1].item(i)) << "layouts differ, mode " << m.mode;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, RunContract, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
