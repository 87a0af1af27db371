// Which path the linear clamp run read chooses, row by row of its selection
// table, and what it hands the path: every case shown by its values, the
// same in every variant.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "host/image.h"
#include "tests/array_border/border_run_checks.h"
#include "tests/array_border/choice_probe.h"
#include "tests/support/lanes.h"
#include "tests/support/variants.h"

namespace pikta::test::border {
namespace {

using host::Image;
using host::ImageSpec;

constexpr std::uintptr_t kMaxCount = std::numeric_limits<std::uintptr_t>::max();

// 3.5 - m 2^-23: origin x whose x - 0.5 lies m 2^-23 below 4, its fraction
// 1 - m 2^-23 (m even, so that it is a float).
constexpr float below_whole(int m) { return 3.5f - static_cast<float>(m) * 0x1p-23f; }

struct ChoiceCase {
  const char* what;
  int width, height;
  RunArgs run;
  const char* path;
};

const ChoiceCase kCases[] = {
    // The whole-run border test.
    {"last item at x = -1.25", 7, 5, run_of(0, 8, -3.0f, 2.5f, 0.25f, 0.0f), "zero_fill"},
    {"last item at x = 1.75", 7, 5, run_of(0, 20, -3.0f, 2.5f, 0.25f, 0.0f),
     "rightward_fractional_row"},
    {"one item left of the image", 7, 5, run_of(0, 1, -1.0f, 2.5f, 2.0f, 0.0f), "zero_fill"},
    {"both items at x = -0.5", 7, 5, run_of(0, 2, -0.5f, 2.5f, -0.0f, 0.0f), "zero_fill"},
    {"items at x = 7.5, the size plus a half", 7, 5, run_of(0, 4, 7.5f, 2.5f, 0.0f, 0.0f),
     "zero_fill"},
    {"x - 0.5 just below the size", 7, 5, run_of(0, 4, 7.4999995f, 2.5f, 0.0f, 0.0f), "zero_step"},
    {"NaN origin x never fills", 7, 5, run_of(0, 9, kNaN, 2.5f, 0.5f, 0.0f), "general_loop"},
    {"items on either side of the image", 7, 5, run_of(0, 2, -10.0f, 2.5f, 20.0f, 0.1f),
     "general_loop"},
    // Zero steps.
    {"zero steps", 7, 5, run_of(0, 1000, 3.3f, 2.7f, 0.0f, 0.0f), "zero_step"},
    {"negative zero steps", 7, 5, run_of(0, 8, 3.3f, 2.7f, -0.0f, -0.0f), "zero_step"},
    {"zero steps, count 0", 7, 5, run_of(0, 0, 3.3f, 2.7f, 0.0f, 0.0f), "zero_step"},
    {"zero step, fraction 1 - 2^-22 above the threshold", 7, 5,
     run_of(0, 21, 3.4999998f, 2.7f, 0.0f, 0.0f), "rightward_fractional_row"},
    {"the same with start -20: n = 0, threshold 1", 7, 5,
     run_of(-20, 21, 3.4999998f, 2.7f, 0.0f, 0.0f), "zero_step"},
    {"start 2^23 - 1: threshold 2^-23", 7, 5, run_of(8388607, 1, 3.3f, 2.7f, 0.0f, 0.0f),
     "general_loop"},
    // The run tolerance at its threshold 1 - 20 2^-23 (count 21).
    {"fraction equal to the threshold", 7, 5, run_of(0, 21, below_whole(20), 2.5f, 1.0f, 0.0f),
     "rightward_fractional_row"},
    {"fraction one float below the threshold", 7, 5,
     run_of(0, 21, below_whole(22), 2.5f, 1.0f, 0.0f), "forward_row"},
    // 2D runs by the signs of the steps.
    {"step (0, 1)", 7, 5, run_of(0, 4, 3.5f, 1.5f, 0.0f, 1.0f), "plane_nonnegative_x"},
    {"step (-0, 1)", 7, 5, run_of(0, 4, 3.5f, 1.5f, -0.0f, 1.0f), "plane_nonnegative_x"},
    {"step (0, -1)", 7, 5, run_of(0, 4, 3.5f, 3.5f, 0.0f, -1.0f), "plane_nonnegative_x"},
    {"step (-1, 1)", 7, 5, run_of(0, 4, 5.5f, 1.5f, -1.0f, 1.0f), "plane_negative_x"},
    {"step (-1, -1)", 7, 5, run_of(0, 4, 5.5f, 3.5f, -1.0f, -1.0f), "plane_negative_x"},
    // Row runs.
    {"step (2, 0)", 7, 5, run_of(0, 4, 0.5f, 2.5f, 2.0f, 0.0f), "forward_row"},
    {"step (-3, 0)", 7, 5, run_of(0, 4, 6.5f, 2.5f, -3.0f, 0.0f), "backward_row"},
    {"step (0.5, 0), rows inside", 7, 5, run_of(0, 8, 1.0f, 2.7f, 0.5f, 0.0f),
     "rightward_fractional_row"},
    {"step (-0.5, 0), rows inside", 7, 5, run_of(0, 8, 6.0f, 2.7f, -0.5f, 0.0f),
     "leftward_fractional_row"},
    {"step (0.5, 0), top row -1", 7, 5, run_of(0, 8, 1.0f, 0.25f, 0.5f, 0.0f), "general_loop"},
    {"step (0.5, 0), bottom row H", 7, 5, run_of(0, 8, 1.0f, 4.75f, 0.5f, 0.0f), "general_loop"},
    {"step (1, 0.5)", 7, 5, run_of(0, 8, 1.0f, 1.0f, 1.0f, 0.5f), "general_loop"},
    {"1D image, origin y 0", 6, 1, run_of(0, 8, 0.3f, 0.0f, 0.7f, 0.0f), "general_loop"},
    // NaN and infinities.
    {"step (NaN, 0)", 7, 5, run_of(0, 8, 3.0f, 2.7f, kNaN, 0.0f), "general_loop"},
    // From start 0 the first item is 0 x inf = NaN, which leaves the test
    // to the last item, at +inf.
    {"step (inf, 0) from start 0", 7, 5, run_of(0, 8, 3.0f, 2.7f, kInf, 0.0f), "zero_fill"},
    {"step (inf, 0) from start -1", 7, 5, run_of(-1, 3, 3.0f, 2.7f, kInf, 0.0f), "general_loop"},
    {"step (3e38, 0)", 7, 5, run_of(0, 8, 3.0f, 2.7f, 3e38f, 0.0f), "rightward_fractional_row"},
    {"step (0, NaN)", 7, 5, run_of(0, 8, 3.0f, 2.7f, 0.0f, kNaN), "general_loop"},
    // The 32-bit range of the taps.
    {"step (2^30, 0)", 8, 3, run_of(0, 4, 5.5f, 1.5f, 0x1p30f, 0.0f), "rightward_fractional_row"},
    {"step (-2^31, 0)", 8, 3, run_of(0, 4, 5.5f, 1.5f, -0x1p31f, 0.0f), "leftward_fractional_row"},
    {"origin 3e9, step -2^20", 8, 3, run_of(0, 3000, 3e9f, 2.5f, -0x1p20f, 0.0f),
     "leftward_fractional_row"},
    // 7 k = 2^30 - 64: the taps of the group beyond item 0 reach 2^30 - 1 from
    // column 63 and 2^30 from column 64.
    {"taps up to 2^30 - 1", 70, 3, run_of(0, 1, 63.5f, 1.5f, 153391680.0f, 0.0f), "forward_row"},
    {"taps reaching 2^30", 70, 3, run_of(0, 1, 64.5f, 1.5f, 153391680.0f, 0.0f),
     "rightward_fractional_row"},
    // From start -8 at a step of 2^27 the first item's left tap is i0 - 2^30.
    {"taps down to -2^30 + 1", 8, 3, run_of(-8, 9, 1.5f, 1.5f, 0x1p27f, 0.0f), "forward_row"},
    {"taps reaching -2^30", 8, 3, run_of(-8, 9, 0.5f, 1.5f, 0x1p27f, 0.0f),
     "rightward_fractional_row"},
    // A count of 2^w - 4 (w the pointer width) with start 5 has n = 0, threshold
    // 1, and 2^(w-2) - 1 groups: its end index start + 4G + 3 wraps in w-bit
    // arithmetic to 4, which must not make x qualify.
    {"groups beyond the range", 7, 5, run_of(5, kMaxCount - 3, 3.5f, 2.5f, 1.0f, 0.0f),
     "rightward_fractional_row"},
    {"rows beyond the range", 7, 5, run_of(5, kMaxCount - 3, 3.5f, 2.5f, 0.5f, 1.0f),
     "general_loop"},
};

std::string path_in(Variant variant, const Image& image, const RunArgs& run) {
  return border_choice(variant, image.desc(), run).path;
}

TEST(BorderRunChoice, SelectionTableRows) {
  for (const ChoiceCase& c : kCases) {
    Image image(ImageSpec{.width = c.width, .height = c.height});
    for (Variant variant : variants()) {
      EXPECT_EQ(path_in(variant, image, c.run), c.path)
          << c.what << ": " << describe(c.run) << " in " << host::variant_name(variant);
    }
  }
}

// A lane 2 of the origin beyond a size lane 2 of 0 fills the whole run.
TEST(BorderRunChoice, UnusedLanesTakePartInTheBorderTest) {
  Image image(ImageSpec{.width = 7, .height = 5});
  RunArgs run = run_of(0, 8, 3.3f, 2.7f, 0.5f, 0.0f);
  run.origin[2] = 1.0f;
  for (Variant variant : variants()) EXPECT_EQ(path_in(variant, image, run), "zero_fill");
}

// What the integral runs receive, for the run of 64 items along row y = 1.3
// of a 40 x 3 image from x = 0.75, one texel per item.
TEST(BorderRunChoice, IntegralRunQuantities) {
  Image image(ImageSpec{.width = 40, .height = 3});
  const RunArgs run = run_of(-2, 64, 0.75f, 1.3f, 1.0f, 0.0f);
  const float b = 1.3f + -0.5f;
  for (Variant variant : variants()) {
    const BorderChoice c = border_choice(variant, image.desc(), run);
    ASSERT_STREQ(c.path, "forward_row");
    EXPECT_EQ(c.k, 1);
    EXPECT_EQ(c.ky, 0);
    EXPECT_EQ(c.first_column, -2);  // k start + i0.x
    EXPECT_EQ(c.first_row, 0);
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.i0x, 0);
    EXPECT_EQ(c.i1x, 1);
    EXPECT_EQ(c.i0y, 0);
    EXPECT_EQ(c.i1y, 1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.a), std::bit_cast<std::uint32_t>(0.25f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.b), std::bit_cast<std::uint32_t>(b));
    EXPECT_FALSE(c.exact_x);
    EXPECT_FALSE(c.exact_y);
  }
  // Across rows the height comes too; an exact axis has equal taps.
  const RunArgs plane = run_of(3, 4, 8.5f, 4.5f, -1.0f, -1.0f);
  for (Variant variant : variants()) {
    const BorderChoice c = border_choice(variant, image.desc(), plane);
    ASSERT_STREQ(c.path, "plane_negative_x");
    EXPECT_EQ(c.k, -1);
    EXPECT_EQ(c.ky, -1);
    EXPECT_EQ(c.first_column, 5);
    EXPECT_EQ(c.first_row, 1);
    EXPECT_EQ(c.height, 3);
    EXPECT_TRUE(c.exact_x);
    EXPECT_TRUE(c.exact_y);
    EXPECT_EQ(c.i0x, c.i1x);
  }
}

// What the fractional row runs receive: the first group's indices and x, the
// origin's rows, their address and the row weight.
TEST(BorderRunChoice, RowRunQuantities) {
  Image image(ImageSpec{.width = 8, .height = 3});
  const RunArgs run = run_of(-1, 9, 2.25f, 1.75f, 0.7f, 0.0f);
  for (Variant variant : variants()) {
    const BorderChoice c = border_choice(variant, image.desc(), run);
    ASSERT_STREQ(c.path, "rightward_fractional_row");
    for (int j = 0; j < 4; ++j) {
      const float t = static_cast<float>(j - 1);
      const float product = 0.7f * t;
      EXPECT_EQ(c.row_t[j], t);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(c.row_x[j]),
                std::bit_cast<std::uint32_t>(2.25f + product));
    }
    EXPECT_EQ(c.top_row, reinterpret_cast<std::uintptr_t>(image.pixel(0, 1)));
    EXPECT_EQ(c.top, 1);
    EXPECT_EQ(c.bottom, 2);
    EXPECT_FALSE(c.row_exact_y);
    EXPECT_EQ(c.row_b, 0.25f);
  }
  const RunArgs one_row = run_of(0, 4, 2.25f, 2.5f, -0.7f, 0.0f);
  for (Variant variant : variants()) {
    const BorderChoice c = border_choice(variant, image.desc(), one_row);
    ASSERT_STREQ(c.path, "leftward_fractional_row");
    EXPECT_EQ(c.top, 2);
    EXPECT_EQ(c.bottom, 2);
    EXPECT_TRUE(c.row_exact_y);
  }
}

}  // namespace
}  // namespace pikta::test::border
