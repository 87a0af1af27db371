// The run reads of the nearest clamp samplers (SamplerMode 1 and 9): row runs
// with zero groups, edge groups and the walk, fills for a row outside the
// image, and the general path; against the reference model, between guard
// pages, in both layouts and every variant.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "host/image.h"
#include "tests/array/run_calls.h"
#include "tests/reference/reference.h"
#include "tests/support/lanes.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Guard;
using pikta::host::Image;
using pikta::host::ImageSpec;
using pikta::test::Item;
using pikta::test::Layout;
using pikta::test::RunArgs;
using pikta::test::RunOutput;
using pikta::test::Variant;

using pikta::test::kInf;
using pikta::test::kLayouts;
using pikta::test::kNaN;
using pikta::test::stored_items;

constexpr unsigned kUnnormalized = 1, kNormalized = 9;

// Texels that code their place: R and G the column (low 7 bits, then the
// rest), B the row, A a constant.
void code_image(Image& image) {
  image.fill([](int x, int y, int, int c) {
    const int v[4] = {x & 127, x >> 7, y & 127, 99};
    return v[c];
  });
}

Item reference_item(const ImageDescriptor* desc, unsigned mode, float x, float y) {
  return pikta::test::item_of(pikta::reference::read(
      *desc, {pikta::reference::Dim::d2, 'f', 'f', mode}, pikta::test::floats(x, y)));
}

// The texel (column, row), or the border colour for a column of -1; read at
// integer coordinates, which name every column of rows wider than 2^24.
Item texel_item(const ImageDescriptor* desc, int column, int row) {
  if (column < 0) return Item{};
  return pikta::test::item_of(pikta::reference::read(
      *desc, {pikta::reference::Dim::d2, 'f', 'i', kUnnormalized}, pikta::test::ints(column, row)));
}

// The coordinates of item i, as every run forms them within +-2^24.
float item_coordinate(const RunArgs& run, int axis, std::size_t i) {
  const float t = float(run.start + std::int64_t(i));
  const float product = run.step[axis] * t;
  return run.origin[axis] + product;
}

class NearestClampRun : public ::testing::TestWithParam<Variant> {
 protected:
  // Calls the run in both layouts and checks the stores.
  template <class Check>
  void run_both_layouts(unsigned mode, const Image& image, const RunArgs& run, Check check) {
    for (Layout layout : kLayouts) {
      RunOutput out(layout, stored_items(run));
      ASSERT_EQ(pikta::test::call_run(GetParam(), mode, image.desc(), run, out), 0);
      ASSERT_TRUE(out.written_exactly(stored_items(run)));
      check(out);
    }
  }
};

// The worked examples: columns per item (-1 for the border colour) of one row.
TEST_P(NearestClampRun, WorkedExamples) {
  struct Case {
    const char* what;
    int width, height;
    unsigned mode;
    RunArgs run;
    int row;
    std::vector<int> columns;
  };
  const std::vector<int> zeros8(8, -1);
  std::vector<int> row_of_16(16), walk_1100(100, -1);
  for (int i = 0; i < 16; ++i) row_of_16[i] = i;
  for (int i = 0; i < 96; ++i) walk_1100[i] = 1000 + i;
  walk_1100[96] = 1097, walk_1100[97] = 1098, walk_1100[98] = 1099;
  std::vector<int> left_16 = {-1, 0, 1, 2, 3, 4, 5, 6};
  std::vector<int> half_32(32, -1);
  for (int i = 0; i < 16; ++i) half_32[i] = i;
  const float one_below = 1.0f - 0x1p-24f;
  const Case cases[] = {
      {"inside, tail, zero groups",
       9,
       3,
       kUnnormalized,
       {0, 12, {2.5f, 1.5f}, {1, 0}},
       1,
       {2, 3, 4, 5, 6, 7, 8, -1, -1, -1, -1, -1}},
      {"head group", 9, 3, kUnnormalized, {0, 4, {-2.5f, 1.5f}, {1, 0}}, 1, {-1, -1, -1, 0}},
      {"last row", 9, 3, kUnnormalized, {0, 4, {0.5f, 3 - 0.001f}, {1, 0}}, 2, {0, 1, 2, 3}},
      {"row at size.y", 9, 3, kUnnormalized, {0, 8, {0.5f, 3.0f}, {1, 0}}, 0, zeros8},
      {"negative row", 9, 3, kUnnormalized, {0, 8, {0.5f, -0.5f}, {1, 0}}, 0, zeros8},
      {"NaN row", 9, 3, kUnnormalized, {0, 8, {0.5f, kNaN}, {1, 0}}, 0, zeros8},
      {"row -0.0", 9, 3, kUnnormalized, {0, 4, {0.5f, -0.0f}, {1, 0}}, 0, {0, 1, 2, 3}},
      {"step.y -0.0", 9, 3, kUnnormalized, {0, 4, {1.5f, 0.5f}, {1, -0.0f}}, 0, {1, 2, 3, 4}},
      {"NaN step.x", 9, 3, kUnnormalized, {0, 8, {1.5f, 0.5f}, {kNaN, 0}}, 0, zeros8},
      {"NaN step.y", 9, 3, kUnnormalized, {0, 8, {1.5f, 0.5f}, {1, kNaN}}, 0, zeros8},
      {"origin +inf", 9, 3, kUnnormalized, {0, 8, {kInf, 0.5f}, {1, 0}}, 0, zeros8},
      {"origin -inf", 9, 3, kUnnormalized, {0, 8, {-kInf, 0.5f}, {1, 0}}, 0, zeros8},
      {"NaN origin.x", 9, 3, kUnnormalized, {0, 8, {kNaN, 0.5f}, {1, 0}}, 0, zeros8},
      {"whole row walked", 16, 2, kUnnormalized, {0, 16, {0.5f, 1.5f}, {1, 0}}, 1, row_of_16},
      {"walk after the head", 16, 1, kUnnormalized, {0, 8, {-0.5f, 0.5f}, {1, 0}}, 0, left_16},
      {"bulk count one short", 16, 2, kUnnormalized, {0, 32, {0.75f, 1.5f}, {1, 0}}, 1, half_32},
      {"bulk count one short, 10",
       10,
       1,
       kUnnormalized,
       {0, 8, {2.9f, 0.5f}, {1, 0}},
       0,
       {2, 3, 4, 5, 6, 7, 8, 9}},
      {"width 1",
       1,
       1,
       kUnnormalized,
       {0, 8, {-2.0f, 0.5f}, {1, 0}},
       0,
       {-1, -1, 0, -1, -1, -1, -1, -1}},
      {"width 2",
       2,
       1,
       kUnnormalized,
       {0, 8, {-1.5f, 0.5f}, {1, 0}},
       0,
       {-1, -1, 0, 1, -1, -1, -1, -1}},
      {"width 3",
       3,
       1,
       kUnnormalized,
       {0, 8, {0.0f, 0.5f}, {1, 0}},
       0,
       {0, 1, 2, -1, -1, -1, -1, -1}},
      // The walk keeps its counted column where x rounds up to 1001 + i.
      {"rounding in the walk",
       1100,
       1,
       kUnnormalized,
       {0, 100, {1001 - 0x1p-14f, 0.5f}, {1, 0}},
       0,
       walk_1100},
      // count 1: threshold 1.0, so even the extra items are walked.
      {"count 1 walks", 16, 1, kUnnormalized, {0, 1, {one_below, 0.5f}, {1, 0}}, 0, {0, 1, 2, 3}},
      // count 2: 1 - 2^-24 fails the tolerance test, and each item is sampled
      // at its own x (items 1 to 3 round to 2.0, 3.0 and 4.0).
      {"count 2 fails", 16, 1, kUnnormalized, {0, 2, {one_below, 0.5f}, {1, 0}}, 0, {0, 2, 3, 4}},
      {"count 2 passes",
       16,
       1,
       kUnnormalized,
       {0, 2, {1.0f - 0x1p-22f, 0.5f}, {1, 0}},
       0,
       {0, 1, 2, 3}},
      // Indices beyond 2^24 round: 2^24 + 2, then 2^24 + 4 three times.
      {"rounded indices",
       8,
       1,
       kUnnormalized,
       {(1 << 24) + 2, 8, {-(0x1p24f - 3), 0.5f}, {1, 0}},
       0,
       {5, 7, 7, 7, -1, -1, -1, -1}},
      {"normalized", 8, 2, kNormalized, {0, 4, {0.5f, 0.5f}, {1, 0}}, 1, {4, -1, -1, -1}},
      {"normalized, start 1",
       5,
       4,
       kNormalized,
       {1, 4, {-0.75f, 0.5f}, {1, 0}},
       2,
       {1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    Image image(ImageSpec{.width = c.width, .height = c.height, .guard = Guard::rows_at_page_end});
    code_image(image);
    run_both_layouts(c.mode, image, c.run, [&](const RunOutput& out) {
      for (std::size_t i = 0; i < c.columns.size(); ++i)
        EXPECT_EQ(out.item(i), texel_item(image.desc(), c.columns[i], c.row))
            << c.what << ", item " << i << ", layout " << int(out.layout());
    });
  }
}

// Runs whose coordinates are formed without rounding (origins on multiples of
// 2^-8, indices within +-2^10): every item is the per-item sample, row run or
// not, in either layout.
TEST_P(NearestClampRun, ExactRunsEqualTheReference) {
  for (Guard guard : {Guard::rows_at_page_end, Guard::image_at_start}) {
    Image image(ImageSpec{.width = 37, .height = 5, .guard = guard});
    code_image(image);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> start_of(-200, 200), count_of(0, 90), kind_of(0, 3);
    std::uniform_int_distribution<int> x256(-60 * 256, 60 * 256), y256(-2 * 256, 7 * 256);
    for (int round = 0; round < 300; ++round) {
      RunArgs run{.start = start_of(rng), .count = std::uintptr_t(count_of(rng))};
      run.origin[0] = x256(rng) / 256.0f;
      run.origin[1] = y256(rng) / 256.0f;
      const int kind = kind_of(rng);
      run.step[0] = kind == 3 ? 0.5f : 1.0f;  // mostly row runs
      run.step[1] = kind == 2 ? 0.25f : 0.0f;
      for (unsigned mode : {kUnnormalized, kNormalized}) {
        RunArgs scaled = run;
        // Normalized: the same origins over 32 (still exact), a step of one
        // image width per item.
        if (mode == kNormalized) {
          scaled.origin[0] /= 32.0f;
          scaled.origin[1] /= 32.0f;
        }
        run_both_layouts(mode, image, scaled, [&](const RunOutput& out) {
          for (std::size_t i = 0; i < stored_items(scaled); ++i)
            ASSERT_EQ(out.item(i), reference_item(image.desc(), mode, item_coordinate(scaled, 0, i),
                                                  item_coordinate(scaled, 1, i)))
                << "mode " << mode << " start " << scaled.start << " count " << scaled.count
                << " origin " << scaled.origin[0] << ", " << scaled.origin[1] << " item " << i;
        });
      }
    }
  }
}

// The walk's conversion of every byte value: channel c of texel x holds
// 4x + c - 128 (so a row of 64 texels holds -128 to 127, -128 clamping to
// -1.0), on walks that start at the row start and after a head group.
TEST_P(NearestClampRun, WalkConvertsEveryByteValue) {
  Image image(ImageSpec{.width = 64, .height = 2, .guard = Guard::rows_at_page_end});
  image.fill([](int x, int, int, int c) { return 4 * x + c - 128; });
  for (float origin_x : {0.5f, -1.75f, 3.25f}) {
    const RunArgs run{0, 72, {origin_x, 1.5f}, {1, 0}};
    run_both_layouts(kUnnormalized, image, run, [&](const RunOutput& out) {
      for (std::size_t i = 0; i < stored_items(run); ++i)
        EXPECT_EQ(out.item(i),
                  reference_item(image.desc(), kUnnormalized, item_coordinate(run, 0, i), 1.5f))
            << "origin.x " << origin_x << " item " << i;
    });
  }
}

// A row outside the image, and row runs whose x all lie left or right of
// it, store zeros and read nothing.
TEST_P(NearestClampRun, RunsOutsideReadNothing) {
  Image image(ImageSpec{.width = 20, .height = 3});
  image.set_readable(false);
  const RunArgs runs[] = {
      {0, 9, {0.5f, -0.5f}, {1, 0}},  {0, 9, {0.5f, 3.0f}, {1, 0}},
      {0, 9, {0.5f, kNaN}, {1, 0}},   {-3, 40, {-50.0f, 1.5f}, {1, 0}},
      {0, 40, {20.0f, 1.5f}, {1, 0}}, {5, 16, {1e9f, 1.5f}, {1, 0}},
      {0, 0, {0.5f, -1.0f}, {1, 0}},
  };
  for (const RunArgs& run : runs)
    for (unsigned mode : {kUnnormalized, kNormalized})
      run_both_layouts(mode, image, run, [&](const RunOutput& out) {
        for (std::size_t i = 0; i < stored_items(run); ++i) EXPECT_EQ(out.item(i), Item{});
      });
}

// Rows of more than 2^23 texels: from 2^23 on x is formed on a spacing of one
// texel (ties to even), so the x of lane 1 can round below its walk column.
// Here the first group's x are 2^23 + 6, + 6, + 8, + 8 (from 2^23 + 5.5 to
// + 8.5) and the row ends at column 2^23 + 8: a walk from 2^23 + 6 would read
// one texel past the row.  Every item is then the per-item sample.
TEST_P(NearestClampRun, WalkStaysInsideRowsLongerThan2To23) {
  constexpr int kWidth = (1 << 23) + 9;
  Image image(ImageSpec{.width = kWidth, .height = 1, .guard = Guard::rows_at_page_end});
  for (int x = kWidth - 16; x < kWidth; ++x) image.pixel(x)[0] = std::int8_t(x & 127);
  const RunArgs run{6, 8, {0x1p23f - 0.5f, 0.5f}, {1, 0}};
  run_both_layouts(kUnnormalized, image, run, [&](const RunOutput& out) {
    for (std::size_t i = 0; i < stored_items(run); ++i)
      EXPECT_EQ(out.item(i),
                reference_item(image.desc(), kUnnormalized, item_coordinate(run, 0, i), 0.5f))
          << "item " << i;
  });
}

// Rows of 2^22 texels, the widest that a walk over exact indices takes
// without a row-end bound of its own.  With indices near 2^22 and a fine
// fraction of origin.x, x rounds to a quarter texel (0.1 + t to t, 0.9 + t to
// t + 1, -0.3 + t to t - 0.25), and the runs end at the row end at each lane
// of a group.  Every item is the per-item sample, and no load leaves the row.
TEST_P(NearestClampRun, WalkEndsAtTheEndOfRowsOf2To22) {
  constexpr int kWidth = 1 << 22;
  Image image(ImageSpec{.width = kWidth, .height = 1, .guard = Guard::rows_at_page_end});
  for (int x = kWidth - 64; x < kWidth; ++x) image.pixel(x)[0] = std::int8_t(x & 127);
  for (float origin_x : {0.1f, 0.2f, 0.6f, 0.9f, 0.875f, -0.3f})
    for (std::int32_t before_end : {37, 38, 39, 40, 45}) {
      const RunArgs run{kWidth - before_end, 48, {origin_x, 0.5f}, {1, 0}};
      run_both_layouts(kUnnormalized, image, run, [&](const RunOutput& out) {
        for (std::size_t i = 0; i < stored_items(run); ++i)
          EXPECT_EQ(out.item(i),
                    reference_item(image.desc(), kUnnormalized, item_coordinate(run, 0, i), 0.5f))
              << "origin.x " << origin_x << " start " << run.start << " item " << i;
      });
    }
}

// Rows of 2^25 + 3 texels, whose size.x, the float of the extent, is 2^25 + 4:
// the walk must end at max_coord.x + 1.  There x rounds to even texels below
// 2^25 and to multiples of four above it, so a group whose x all lie below
// size.x can have its lane 3 beyond the row.  Each group the walk takes holds
// the texels of its columns, counted from the walk's first column (not the
// items' own texels, where x rounds); the group where the bound cuts the walk
// is its read4, the items' own texels, and the groups beyond the row are
// zero.  Only the page at the end of each row is mapped, on a 2D image of
// three rows and on a 1D image with row_pitch 0.
TEST_P(NearestClampRun, WalkEndsAtTheExtentOfRowsWhoseSizeLiesAbove) {
  constexpr int kWidth = (1 << 25) + 3;
  constexpr int kWritten = 64;  // texels at the end of each row, coded
  struct Case {
    RunArgs run;  // origin.y set per image
    std::size_t walked_groups;
    std::int32_t walk_column;
  };
  // Every walk ends at column 2^25 - 1, the last whole group of the row.
  const Case cases[] = {
      // x of group 0: 2^25 four times; a walk from 2^25 would read column W.
      {{1, 12, {0x1p25f - 2, 0}, {1, 0}}, 0, 0},
      // x of group 0: 2^25 - 4, - 4, - 2, 2^25; the bulk count is 2.
      {{0, 16, {0x1p25f - 4, 0}, {1, 0}}, 1, (1 << 25) - 4},
      {{-3, 13, {0x1p25f, 0}, {1, 0}}, 1, (1 << 25) - 4},
      {{0, 24, {0x1p25f - 12, 0}, {1, 0}}, 3, (1 << 25) - 12},
  };
  struct Rows {
    ImageSpec shape;
    std::vector<float> ys;
  };
  const Rows images[] = {
      {{.width = kWidth, .height = 3}, {1.5f, 2.25f}},
      {{.kind = pikta::host::ImageKind::image1d, .width = kWidth, .zero_row_pitch = true}, {0.0f}},
  };
  for (Rows rows : images) {
    rows.shape.guard = Guard::rows_at_page_end;
    rows.shape.mapped_row_end = 4 * kWritten;
    Image image(rows.shape);
    ASSERT_EQ(image.desc()->size[0], 0x1p25f + 4);
    for (int y = 0; y < image.height(); ++y)
      for (int x = kWidth - kWritten; x < kWidth; ++x) {
        const int v[4] = {x & 127, (x >> 7) & 127, y, 99};
        for (int c = 0; c < 4; ++c) image.pixel(x, y)[c] = std::int8_t(v[c]);
      }
    for (float y : rows.ys)
      for (const Case& c : cases) {
        RunArgs run = c.run;
        run.origin[1] = y;
        run_both_layouts(kUnnormalized, image, run, [&](const RunOutput& out) {
          for (std::size_t i = 0; i < stored_items(run); ++i) {
            const Item expected =
                i < 4 * c.walked_groups
                    ? texel_item(image.desc(), c.walk_column + int(i), int(y))
                    : pikta::test::single_item(GetParam(), kUnnormalized, image.desc(),
                                               item_coordinate(run, 0, i), y);
            EXPECT_EQ(out.item(i), expected) << pikta::test::describe(run) << " item " << i
                                             << " layout " << int(out.layout());
          }
        });
      }
  }
}

// Indices beyond 2^24 round and repeat; the run's values then follow its own
// steps (they differ between the builds), but no load leaves the row.
TEST_P(NearestClampRun, RoundedIndicesStayInsideTheRow) {
  Image image(ImageSpec{.width = 13, .height = 2, .guard = Guard::rows_at_page_end});
  code_image(image);
  for (std::int32_t start : {(1 << 26) - 7, (1 << 26) + 1, (1 << 25) + 3})
    for (float shift : {0.0f, 0.25f, 0.5f, 0.75f})
      for (std::uintptr_t count : {4u, 9u, 40u}) {
        const RunArgs run{start, count, {-0x1p26f + shift, 1.5f}, {1, 0}};
        run_both_layouts(kUnnormalized, image, run, [](const RunOutput&) {});
      }
}

INSTANTIATE_TEST_SUITE_P(Variants, NearestClampRun, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
