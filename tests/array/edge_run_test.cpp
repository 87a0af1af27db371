// The unnormalized linear clamp_edge run read (SamplerMode 18), both layouts,
// every variant: the paths that give each item the single read at its own
// coordinate (general, zero step, fractional row, edge fills), the group
// reads at the edges, and the passes of the runs by whole texels against a
// scalar model of their stretches and forms.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/image.h"
#include "tests/array/edge_run_model.h"
#include "tests/array/run_calls.h"
#include "tests/support/lanes.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Guard;
using pikta::host::Image;
using pikta::host::ImageSpec;
using pikta::test::Item;
using pikta::test::Layout;
using pikta::test::RunArgs;
using pikta::test::run_of;
using pikta::test::RunOutput;
using pikta::test::Variant;
namespace model = pikta::test::edge_model;

constexpr unsigned kMode = 18;
using pikta::test::kInf;
using pikta::test::kLayouts;
using pikta::test::kNaN;
using pikta::test::stored_items;

// Random bytes, the extremes -128, -127 and 127 among them.
struct NoiseImage : Image {
  NoiseImage(int width, int height, Guard guard = Guard::image_at_end, unsigned seed = 7)
      : Image(ImageSpec{.width = width, .height = height, .guard = guard}) {
    std::mt19937 rng(seed);
    fill([&](int, int, int, int) {
      const int r = static_cast<int>(rng() % 260);
      return r < 256 ? r - 128 : (r == 256 ? -128 : r == 257 ? 127 : -127);
    });
  }
};

// The float index of item i of a run: converted from the 32-bit index, the
// value every way of forming it gives while indices stay within 2^24.
float index_of(const RunArgs& run, std::size_t i) {
  return static_cast<float>(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(run.start) + static_cast<std::uint32_t>(i)));
}

float capped(float v) { return v < 0x1p30f ? v : 0x1p30f; }

// Item i's coordinate, from the capped origin.
float item_x(const RunArgs& run, std::size_t i) {
  return capped(run.origin[0]) + run.step[0] * index_of(run, i);
}
float item_y(const RunArgs& run, std::size_t i) {
  return capped(run.origin[1]) + run.step[1] * index_of(run, i);
}

std::string describe(const RunArgs& run, Layout layout) {
  return std::string(pikta::test::layout_name(layout)) + " " + pikta::test::describe(run);
}

class EdgeRun : public ::testing::TestWithParam<Variant> {
 protected:
  // Runs `run` in `layout` and returns its stored items.
  RunOutput call(const Image& image, const RunArgs& run, Layout layout) {
    RunOutput out(layout, stored_items(run) + 4);
    EXPECT_EQ(pikta::test::call_run(GetParam(), kMode, image.desc(), run, out), 0);
    EXPECT_TRUE(out.written_exactly(stored_items(run))) << describe(run, layout);
    return out;
  }

  Item single(const Image& image, float x, float y) {
    return pikta::test::single_item(GetParam(), kMode, image.desc(), x, y);
  }

  // Every stored item equals the single read at its own coordinate.
  void expect_single_reads(const Image& image, const RunArgs& run) {
    for (Layout layout : kLayouts) {
      const RunOutput out = call(image, run, layout);
      for (std::size_t i = 0; i < stored_items(run); ++i) {
        ASSERT_EQ(out.item(i), single(image, item_x(run, i), item_y(run, i)))
            << describe(run, layout) << " item " << i;
      }
    }
  }

  // Group g equals the group read at its items' coordinates (indices formed
  // from the integers; y moving or held at the capped origin's).
  void expect_group_read(const Image& image, const RunArgs& run, const RunOutput& out,
                         std::size_t g, bool one_row) {
    float x[4], y[4];
    for (int j = 0; j < 4; ++j) {
      x[j] = item_x(run, 4 * g + j);
      y[j] = one_row ? capped(run.origin[1]) : item_y(run, 4 * g + j);
    }
    Item items[4];
    pikta::test::read4_items(GetParam(), out.layout(), kMode, image.desc(), x, y, items);
    for (int j = 0; j < 4; ++j) {
      ASSERT_EQ(out.item(4 * g + j), items[j]) << describe(run, out.layout()) << " group " << g;
    }
  }
};

// ---- Paths whose items are the single read's ---------------------------------

// General path: fractional steps on both axes, steps that are whole but fail
// the run-tolerance test, non-finite inputs.  Zero-step path: a zero step
// whose origin passes the test on both axes.
TEST_P(EdgeRun, GeneralAndZeroStepItemsAreSingleReads) {
  const NoiseImage image(9, 7);
  const RunArgs runs[] = {
      {.start = 0, .count = 13, .origin = {3.5f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = 0, .count = 7, .origin = {3.5f, 2.5f}, .step = {-0.0f, -0.0f}},
      {.start = (1 << 23) - 4, .count = 4, .origin = {3.5f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = (1 << 23) - 3, .count = 4, .origin = {3.5f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = -(1 << 23) + 1, .count = 4, .origin = {3.5f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = -(1 << 23) - 4, .count = 4, .origin = {3.5f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = -6, .count = 21, .origin = {1.25f, -2.0f}, .step = {0.5f, 0.25f}},
      {.start = 5, .count = 9, .origin = {-3.0f, 9.0f}, .step = {0.75f, -0.6f}},
      {.start = INT32_MAX, .count = 2, .origin = {0.3f, 0.7f}, .step = {1.0f, 0.0f}},
      {.start = 0, .count = 8, .origin = {kNaN, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = 0, .count = 8, .origin = {-kInf, 2.5f}, .step = {1.0f, 0.0f}},
      {.start = 0, .count = 8, .origin = {2.5f, 2.5f}, .step = {kNaN, 0.0f}},
      {.start = 0, .count = 8, .origin = {2.5f, kNaN}, .step = {1.0f, kNaN}},
      {.start = 0, .count = 8, .origin = {-3e9f, 2.5f}, .step = {1.0f, 0.0f}},
      {.start = 0, .count = 8, .origin = {2.5f, 2.5f}, .step = {0x1p30f, 0.0f}},
      {.start = 0, .count = 8, .origin = {2.5f, 2.5f}, .step = {-0x1p31f, 0.0f}},
      {.start = 0, .count = 8, .origin = {2.5f, 2.5f}, .step = {0x1p31f, 1.0f}},
      {.start = (1 << 24) + 1, .count = 8, .origin = {2.5f, 2.5f}, .step = {1e-7f, 0.0f}},
      {.start = 0, .count = 8, .origin = {kInf, -kInf}, .step = {-kInf, kInf}},
  };
  for (const RunArgs& run : runs) expect_single_reads(image, run);
}

// The fractional row path: a group with an item within half a texel of an
// edge or beyond is the group read's; every other item is the single read's.
// The rows are inside the image (one, or two with the origin's weight).
TEST_P(EdgeRun, FractionalRowItemsAreSingleReadsBetweenGroupReads) {
  const NoiseImage image(11, 5);
  const float m = 10.0f;
  const RunArgs runs[] = {
      {.start = 0, .count = 23, .origin = {-2.2f, 2.5f}, .step = {0.7f, 0.0f}},
      {.start = -3, .count = 30, .origin = {12.9f, 1.3f}, .step = {-0.55f, 0.0f}},
      {.start = 0, .count = 1024, .origin = {3.4999f, 2.5f}, .step = {0.0f, 0.0f}},
      {.start = 0, .count = 16, .origin = {0.5f, 3.75f}, .step = {0.6875f, 0.0f}},
      {.start = 0, .count = 9, .origin = {0.5f, 4.5f}, .step = {1.5f, 0.0f}},
      {.start = 2, .count = 9, .origin = {m + 0.5f, 0.5f}, .step = {-0.25f, -0.0f}},
      {.start = 0, .count = 12, .origin = {1.0f, 2.0f}, .step = {3e38f, 0.0f}},
      {.start = 0, .count = 12, .origin = {1.0f, 2.0f}, .step = {kNaN, 0.0f}},
  };
  for (const RunArgs& run : runs)
    for (Layout layout : kLayouts) {
      const RunOutput out = call(image, run, layout);
      for (std::size_t g = 0; g < stored_items(run) / 4; ++g) {
        bool near_edge = false;
        for (int j = 0; j < 4; ++j) {
          const float x = item_x(run, 4 * g + j);
          near_edge = near_edge || !(x >= 0.5f && x - 0.5f <= m);
        }
        if (near_edge) {
          expect_group_read(image, run, out, g, true);
          continue;
        }
        for (int j = 0; j < 4; ++j) {
          ASSERT_EQ(out.item(4 * g + j), single(image, item_x(run, 4 * g + j), run.origin[1]))
              << describe(run, layout) << " item " << 4 * g + j;
        }
      }
    }
}

// One-row runs at the limits of their columns, every item the single read:
// k start = 2^32 (the exact columns put the whole run right of the row, where
// 32 bits would put item 0 on column 1); the last item on the last texel's
// centre of a row that ends at a guard page (one texel, nothing loaded past
// it); a first index below -2^31 (no run by whole texels: items 3073 on lie
// right of the row, where an index raised to -2^31 would place them left).
TEST_P(EdgeRun, OneRowRunsAtTheLimitsOfTheirColumns) {
  struct Case {
    int width;
    RunArgs run;
  };
  const Case cases[] = {
      {4096, run_of(1 << 22, 8, 1.5f, 0.5f, 1024.0f, 0.0f)},
      {8, run_of(0, 8, 4.0f, 0.5f, 0.5f, 0.0f)},
      {16, run_of(0, 3080, -0x3p30f, 0.5f, 0x1p20f, 0.0f)},
  };
  for (const Case& c : cases) expect_single_reads(NoiseImage(c.width, 1), c.run);
}

// ---- Runs by whole texels --------------------------------------------------

// Checks every group of a run by whole texels against the model: fills hold
// the single read at each item's own coordinate (beyond an edge it depends on
// the row alone), group reads their read4, pass items the forms.
class IntegralRun : public EdgeRun {
 protected:
  void expect_plan(const Image& image, const RunArgs& run, Layout layout,
                   const std::vector<model::Stretch>& plan, bool row_run,
                   bool near_single = false) {
    const RunOutput out = call(image, run, layout);
    const model::Origin o = model::origin_of(run.origin[0], run.origin[1]);
    const auto kx = static_cast<std::int64_t>(run.step[0]);
    const auto ky = static_cast<std::int64_t>(run.step[1]);
    for (std::size_t g = 0; g < plan.size(); ++g) {
      if (plan[g] == model::Stretch::group_read) {
        expect_group_read(image, run, out, g, row_run);
        continue;
      }
      for (int j = 0; j < 4; ++j) {
        const std::size_t i = 4 * g + j;
        const Item single_value = single(image, item_x(run, i), item_y(run, i));
        if (plan[g] == model::Stretch::fill) {
          ASSERT_EQ(out.item(i), single_value) << describe(run, layout) << " fill item " << i;
          continue;
        }
        const std::int64_t n = run.start + static_cast<std::int64_t>(i);
        const bool converted = row_run && (kx == 1 || kx == -1);
        model::PassItem item{o.i0 + kx * n, o.j0 + ky * n, row_run, !o.same_x, converted};
        Item expected;
        model::pass_value(image, o, item, expected.bits);
        ASSERT_EQ(out.item(i), expected) << describe(run, layout) << " pass item " << i;
        if (!near_single) continue;
        // Small coordinates: exact where no integer-domain form enters, else
        // within 2^-20 of the single read.
        const Item got_item = out.item(i);
        for (int c = 0; c < 4; ++c) {
          float got, want;
          std::memcpy(&got, &got_item.bits[c], 4);
          std::memcpy(&want, &single_value.bits[c], 4);
          if (o.same_x || converted) {
            ASSERT_EQ(got_item.bits[c], single_value.bits[c]) << describe(run, layout);
          } else {
            ASSERT_LT(std::fabs(got - want), 0x1p-20f) << describe(run, layout) << " item " << i;
          }
        }
      }
    }
  }

  void expect_row_run(const Image& image, const RunArgs& run, bool near_single = false) {
    const model::Origin o = model::origin_of(run.origin[0], run.origin[1]);
    const auto k = static_cast<std::int64_t>(run.step[0]);
    for (Layout layout : kLayouts) {
      expect_plan(image, run, layout,
                  model::row_run_plan(o.i0 + k * run.start, k, o.same_x, image.width(),
                                      stored_items(run) / 4, layout == Layout::transposed),
                  true, near_single);
    }
  }

  void expect_diagonal(const Image& image, const RunArgs& run, bool near_single = false) {
    const model::Origin o = model::origin_of(run.origin[0], run.origin[1]);
    const auto kx = static_cast<std::int64_t>(run.step[0]);
    const auto ky = static_cast<std::int64_t>(run.step[1]);
    const auto plan = model::diagonal_plan(o.i0 + kx * run.start, o.j0 + ky * run.start, kx, ky,
                                           o.same_x, o.same_y, image.width(), image.height(),
                                           stored_items(run) / 4);
    for (Layout layout : kLayouts) expect_plan(image, run, layout, plan, false, near_single);
  }
};

// Steps -5 to 5 along a row, the run placed wholly left of the image,
// across its left edge, inside, across its right edge and wholly right, on
// and off texel centres, on one row or two (the first row, the last two, the
// last, above and below the image); odd k start at a negative index, so that
// a fill can lie left of an origin inside the image.
TEST_P(IntegralRun, RowRunsAtEveryStepAndPlacement) {
  const NoiseImage image(96, 6);
  const int width = image.width();
  const float fractions[] = {0.5f, 0.3125f};
  const float rows[] = {0.5f, 2.25f, 4.75f, 5.5f, -3.0f, 9.25f};
  for (int k = -5; k <= 5; ++k)
    for (int placement = 0; placement < 5; ++placement)
      for (float fraction : fractions)
        for (float row : rows) {
          RunArgs run{.start = k % 2 != 0 ? -7 : 3, .count = 13};
          run.step[0] = static_cast<float>(k);
          const int span = 15 * (k < 0 ? -k : k);
          const int lows[] = {-span - 6, -span / 2, (width - span) / 2, width - span / 2,
                              width + 3};
          const int low = lows[placement];
          const int first = k >= 0 ? low : low + span;  // column of item `start`
          run.origin[0] = static_cast<float>(first - k * run.start) + fraction;
          run.origin[1] = row;
          if (k == 0) {
            expect_single_reads(image, run);
          } else {
            expect_row_run(image, run, true);
          }
        }
}

// The loops at k = +-1 with interpolation: which groups near the far edge
// the pass computes in each layout (the transposed ones take the edge group
// with the edge texel twice), with item 0 of group 0 at column `first`.
TEST_P(IntegralRun, UnitStepPassesAtTheFarEdge) {
  struct Case {
    int width, first, k, count;
  };
  const Case cases[] = {
      {16, 0, 1, 20},  {17, 0, 1, 20},  {20, 0, 1, 20}, {8, 4, 1, 8},    {2, -2, 1, 12},
      {24, 3, -1, 40}, {24, 6, -1, 40}, {24, 7, -1, 40}, {24, 10, -1, 40}, {24, 14, -1, 40},
      {24, 10, -1, 8}, {24, 11, -1, 12}, {2, 2, -1, 12}, {1, 0, 1, 12},   {1, 0, -1, 12},
  };
  for (const Case& c : cases) {
    const NoiseImage image(c.width, 3, Guard::rows_at_page_end);
    // The fraction 0.7 makes the items' own coordinates round, so that the
    // pass and the group read differ in the last bits of some items.
    for (float row : {1.0f, 1.5f}) {
      const RunArgs run{.start = 0,
                        .count = static_cast<std::uintptr_t>(c.count),
                        .origin = {static_cast<float>(c.first) + 0.7f, row},
                        .step = {static_cast<float>(c.k), 0.0f}};
      expect_row_run(image, run);
    }
  }
}

// A run with a negative start whose first groups lie wholly beyond the edge
// it comes from while its origin (index 0) lies inside the image or beyond
// the other edge: the fill holds the edge value of its own items.
TEST_P(IntegralRun, LeadingFillBeforeAnOriginInsideTheImage) {
  const NoiseImage image(10, 4);
  for (float k : {1.0f, 2.0f, 3.0f, -1.0f, -2.0f, -3.0f})
    for (float ox : {4.5f, 5.25f, 14.5f, -6.75f})
      for (float oy : {1.5f, 2.0f}) {
        const RunArgs run{.start = -40, .count = 60, .origin = {ox, oy}, .step = {k, 0.0f}};
        expect_row_run(image, run);
      }
}

// Diagonal runs in the four quadrants and vertical ones: entering, crossing
// and leaving the image, staying outside, on and off texel centres.
TEST_P(IntegralRun, DiagonalRuns) {
  const NoiseImage image(23, 19);
  const float steps[][2] = {{1, 1}, {2, 1}, {-1, 2}, {3, -1}, {-2, -3}, {0, 1}, {0, -2}, {5, 4}};
  const float origins[][2] = {{-3.5f, -4.25f}, {11.3125f, 9.5f}, {30.5f, 25.75f},
                              {-8.0f, 12.5f},  {6.5f, -20.5f},   {0.5f, 0.5f}};
  for (const auto& s : steps)
    for (const auto& o : origins)
      for (std::int32_t start : {-9, 0, 4}) {
        const RunArgs run{.start = start, .count = 31, .origin = {o[0], o[1]}, .step = {s[0], s[1]}};
        expect_diagonal(image, run, true);
      }
}

// Bytes on which both interpolating forms agree at the weight 0.25: every
// item of every path then equals the single read at its own coordinate.
TEST_P(IntegralRun, WhereTheFormsAgreeEveryItemIsTheSingleRead) {
  std::vector<int> agreeing;
  for (int q = -128; q <= 127 && agreeing.size() < 12; ++q) {
    bool all = true;
    for (int p : agreeing)
      for (auto [a, b] : {std::pair{p, q}, std::pair{q, p}, std::pair{q, q}})
        all = all && model::integer_domain(a, b, 0.25f) == model::converted(a, b, 0.25f);
    if (all) agreeing.push_back(q);
  }
  ASSERT_GE(agreeing.size(), 4u);
  Image image(ImageSpec{.width = 21, .height = 9});
  std::mt19937 rng(3);
  image.fill([&](int, int, int, int) { return agreeing[rng() % agreeing.size()]; });
  const float steps[][2] = {{2, 0}, {-3, 0}, {1, 0}, {-2, 0}, {1, 1}, {-2, 1}, {3, -2}, {0.5f, 0}};
  for (const auto& s : steps)
    for (float oy : {3.0f, 3.5f, 4.25f}) {
      const RunArgs run{.start = -2, .count = 29, .origin = {4.75f, oy}, .step = {s[0], s[1]}};
      expect_single_reads(image, run);
    }
}

// ---- Memory safety -----------------------------------------------------------

// Images whose rows end at a guard page, and whose first texel follows one:
// runs at k = +-1, +-2, +-3 and diagonal runs that cross both ends of rows,
// on and off texel centres, never touch a byte outside.
TEST_P(EdgeRun, GuardPagesAtBothRowEnds) {
  for (Guard guard : {Guard::rows_at_page_end, Guard::image_at_start, Guard::image_at_end})
    for (int width : {1, 2, 5, 16, 33}) {
      const NoiseImage image(width, 4, guard);
      for (float k : {1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f})
        for (float ky : {0.0f, 1.0f, -1.0f})
          for (float fraction : {0.5f, 0.75f})
            for (float oy : {0.0f, 0.5f, 3.5f, 3.75f, 5.0f}) {
              const float ox = (k > 0 ? -9.0f : width + 9.0f) + fraction;
              const RunArgs run{.start = 0, .count = 4u * width + 40, .origin = {ox, oy},
                                .step = {k, ky}};
              for (Layout layout : kLayouts) call(image, run, layout);
            }
    }
}

// NaN, infinities and huge origins and steps: every call completes inside a
// guarded image and stores finite values.
TEST_P(EdgeRun, NonFiniteAndHugeInputsStayInside) {
  const float values[] = {kNaN, kInf, -kInf, 3e38f, -3e38f, 0x1p31f, -0x1p31f, 0x1p30f, 0x1p24f,
                          -5.0f, 0.5f, 1.0f, 2.0f};
  const NoiseImage image(7, 5, Guard::rows_at_page_end);
  for (float ox : values)
    for (float sx : values)
      for (float oy : {kNaN, -kInf, 2.5f, 1e9f})
        for (float sy : {0.0f, 1.0f, kNaN, -0x1p31f}) {
          const RunArgs run{.start = -5, .count = 11, .origin = {ox, oy}, .step = {sx, sy}};
          for (Layout layout : kLayouts) {
            const RunOutput out = call(image, run, layout);
            for (std::size_t i = 0; i < stored_items(run); ++i)
              for (std::uint32_t bits : out.item(i).bits) {
                float v;
                std::memcpy(&v, &bits, 4);
                ASSERT_TRUE(std::isfinite(v)) << describe(run, layout);
              }
          }
        }
}

// A row of 2^24 + 4 texels, whose last column 2^24 + 3 rounds up to 2^24 + 4
// as a float: rows at a fractional step up to its right edge, where a float
// bound would let an item read one texel past the row, and the general
// path's first index, lowered into the row at its right edge.
TEST_P(EdgeRun, LongRowsStayInside) {
  const int width = (1 << 24) + 4;
  const Image image(ImageSpec{.width = width, .height = 1, .guard = Guard::image_at_end});
  const float w = static_cast<float>(width);
  const RunArgs runs[] = {
      {.start = 0, .count = 16, .origin = {w - 6.0f, 0.5f}, .step = {0.5f, 0.0f}},
      {.start = 0, .count = 16, .origin = {w, 0.5f}, .step = {0.25f, 0.0f}},
      {.start = 0, .count = 16, .origin = {w + 8.0f, 0.5f}, .step = {-0.5f, 0.0f}},
      {.start = 0, .count = 16, .origin = {w - 30.0f, 0.5f}, .step = {2.0f, 0.0f}},
      {.start = 0, .count = 8, .origin = {w, 0.5f}, .step = {0.125f, 0.5f}},
  };
  for (const RunArgs& run : runs)
    for (Layout layout : kLayouts) call(image, run, layout);
}

// Both layouts store the same values, except for the groups at the far edge
// that the transposed unit-step loops compute (checked by the model above).
TEST_P(EdgeRun, LayoutsAgreeOffTheUnitStepEdges) {
  const NoiseImage image(31, 9);
  const RunArgs runs[] = {
      {.start = -4, .count = 50, .origin = {-6.25f, 3.75f}, .step = {2.0f, 0.0f}},
      {.start = 0, .count = 27, .origin = {40.5f, 8.25f}, .step = {-3.0f, 0.0f}},
      {.start = 2, .count = 21, .origin = {3.3f, 2.5f}, .step = {0.9f, 0.0f}},
      {.start = 0, .count = 19, .origin = {-2.5f, 12.25f}, .step = {1.0f, -1.0f}},
      {.start = 0, .count = 40, .origin = {5.75f, 4.5f}, .step = {0.37f, 0.11f}},
  };
  for (const RunArgs& run : runs) {
    const RunOutput a = call(image, run, Layout::untransposed);
    const RunOutput b = call(image, run, Layout::transposed);
    for (std::size_t i = 0; i < stored_items(run); ++i)
      ASSERT_EQ(a.item(i), b.item(i)) << describe(run, Layout::untransposed) << " item " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, EdgeRun, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);
INSTANTIATE_TEST_SUITE_P(Variants, IntegralRun, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
