// The integral runs of the unnormalized linear clamp run reads (row runs
// forward and backward, 2D runs) against the scalar model of their phases and
// formulas, bit for bit, in every variant and both layouts; against the
// border sample at each item's own coordinate within the drift of the
// origin's weights; between guard pages.
#include "tests/reference/integral_runs.h"

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "host/image.h"
#include "tests/array/run_calls.h"
#include "tests/reference/border_run.h"
#include "tests/support/lanes.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Guard;
using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;
using pikta::reference::GroupKind;
using pikta::test::Item;
using pikta::test::RunOutput;

constexpr unsigned kMode = 17;  // unnormalized, linear, clamp
using pikta::test::kLayouts;

using pikta::test::bits;
using pikta::test::from_bits;

struct RunCase {
  std::int32_t start;
  std::uint64_t count;
  float ox, oy, sx, sy;

  pikta::reference::RunArgs model_args() const { return {start, count, {ox, oy}, {sx, sy}}; }
  pikta::test::RunArgs call_args() const {
    pikta::test::RunArgs a;
    a.start = start;
    a.count = static_cast<std::uintptr_t>(count);
    a.origin[0] = ox, a.origin[1] = oy, a.step[0] = sx, a.step[1] = sy;
    return a;
  }
  std::uint64_t groups() const { return (count + 3) / 4; }
};

std::ostream& operator<<(std::ostream& os, const RunCase& r) {
  return os << "start " << r.start << " count " << r.count << " origin (" << r.ox << ", " << r.oy
            << ") step (" << r.sx << ", " << r.sy << ")";
}

// Every item the library stores, the padding items included.
std::vector<Item> library_items(Variant variant, Layout layout, const ImageDescriptor* desc,
                                const RunCase& run, RunOutput* reuse = nullptr) {
  const std::size_t items = 4 * run.groups();
  RunOutput local(layout, items + 4);
  RunOutput& out = reuse ? *reuse : local;
  EXPECT_EQ(pikta::test::call_run(variant, kMode, desc, run.call_args(), out), 0);
  EXPECT_TRUE(out.written_exactly(items)) << run;
  std::vector<Item> result(items);
  for (std::size_t i = 0; i < items; ++i) result[i] = out.item(i);
  return result;
}

pikta::reference::IntegralRun model(const ImageDescriptor* desc, const RunCase& run,
                                    Layout layout) {
  pikta::reference::IntegralRun m;
  const bool integral =
      pikta::reference::integral_run(*desc, run.model_args(), layout == Layout::transposed, m);
  EXPECT_TRUE(integral) << run;
  return m;
}

Item model_item(const pikta::reference::IntegralRun& m, std::size_t i) {
  Item it;
  for (int c = 0; c < 4; ++c) it.bits[c] = bits(m.items[4 * i + c]);
  return it;
}

// The first item where the library and the model differ, or -1.
long first_difference(const std::vector<Item>& got, const pikta::reference::IntegralRun& m) {
  if (got.size() * 4 != m.items.size()) return 0;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (!(got[i] == model_item(m, i))) return static_cast<long>(i);
  return -1;
}

// Both layouts of the run against the model, when the run is integral.
void expect_library_matches_model(Variant variant, const ImageDescriptor* desc,
                                  const RunCase& run) {
  for (Layout layout : kLayouts) {
    pikta::reference::IntegralRun m;
    if (!pikta::reference::integral_run(*desc, run.model_args(), layout == Layout::transposed, m))
      return;
    const long at = first_difference(library_items(variant, layout, desc, run), m);
    ASSERT_EQ(at, -1) << run << (layout == Layout::transposed ? " transposed" : "") << ", kinds "
                      << pikta::reference::group_kinds(m);
  }
}

void fill_random(Image& image, unsigned seed) {
  std::mt19937 rng(seed);
  image.fill([&](int, int, int, int) { return static_cast<int>(rng() % 256) - 128; });
}

void set_texel(Image& image, int x, int y, std::initializer_list<int> bytes) {
  int c = 0;
  for (int b : bytes) image.pixel(x, y)[c++] = static_cast<std::int8_t>(b);
}

// The border sample at (x, y) as floats.
struct Sample {
  float c[4];
};

Sample sample_at(const ImageDescriptor* desc, float x, float y) {
  const pikta::reference::Lanes lanes = pikta::reference::border_sample(*desc, x, y);
  Sample s;
  std::memcpy(s.c, lanes.bits, sizeof s.c);
  return s;
}

class IntegralRuns : public ::testing::TestWithParam<Variant> {};

// ---- the worked examples --------------------------------------------------------

struct Example {
  int width, height;
  RunCase run;
  const char* pixel_major;  // group kinds, 'z' zeros, 'e' four-pixel read, 'p' pass
  const char* channel_major;
};

const Example kExamples[] = {
    // forward row runs
    {8, 3, {0, 8, 0.5f, 1.5f, 1, 0}, "pp", "pp"},
    {8, 3, {0, 8, 0.75f, 1.5f, 1, 0}, "pe", "pp"},
    {8, 3, {0, 8, 0.75f, 1.3f, 1, 0}, "pe", "pp"},
    {8, 3, {0, 8, 0.75f, 2.75f, 1, 0}, "pe", "pe"},
    {8, 3, {0, 8, 0.75f, 0.25f, 1, 0}, "pe", "pp"},
    {8, 3, {0, 16, -9.5f, 1.5f, 2, 0}, "zeez", "zeez"},
    {8, 3, {-1, 9, 2.5f, 0.25f, 3, 0}, "ezz", "ezz"},
    {16, 3, {0, 8, 1.25f, 1.5f, 3, 0}, "pe", "pe"},
    {8, 1, {0, 8, 0.5f, 0.5f, 1, 0}, "pp", "pp"},
    {8, 1, {0, 8, 0.5f, 0.0f, 1, 0}, "pp", "pp"},
    {8, 3, {0, 5, 0.75f, 1.3f, 2, 0}, "pz", "pz"},
    // backward row runs
    {8, 3, {0, 8, 7.5f, 1.5f, -1, 0}, "pp", "pp"},
    {8, 3, {0, 8, 7.25f, 1.5f, -1, 0}, "pe", "pe"},
    {12, 3, {0, 12, 11.25f, 1.5f, -1, 0}, "ppe", "ppp"},
    {12, 3, {0, 12, 11.25f, 2.75f, -1, 0}, "ppe", "ppe"},
    {12, 3, {0, 12, 11.25f, 0.25f, -1, 0}, "ppe", "ppp"},
    {8, 3, {0, 16, 17.5f, 1.5f, -2, 0}, "zeez", "zeez"},
    {8, 3, {-1, 9, 5.5f, 0.25f, -3, 0}, "ezz", "ezz"},
    {16, 3, {0, 8, 14.75f, 1.5f, -3, 0}, "pe", "pe"},
    {8, 1, {0, 8, 7.5f, 0.5f, -1, 0}, "pp", "pp"},
    {8, 1, {0, 8, 7.5f, 0.0f, -1, 0}, "pp", "pp"},
    // the turns of the channel-major kernel reach the group at column 2 only
    // from a first group 8m columns beyond it
    {16, 3, {0, 16, 15.25f, 1.5f, -1, 0}, "pppe", "pppe"},
    {20, 3, {0, 20, 19.25f, 1.5f, -1, 0}, "ppppe", "ppppp"},
    {20, 3, {0, 20, 18.25f, 1.5f, -1, 0}, "ppppe", "ppppe"},
    {22, 3, {0, 24, 18.25f, 0.25f, -1, 0}, "ppppez", "ppppez"},
    // 2D runs, k >= 0
    {8, 6, {0, 24, -3.25f, -3.5f, 1, 1}, "zpezzz", "zpezzz"},
    {8, 6, {-4, 24, 1.25f, 5.75f, 1, -1}, "zeezzz", "zeezzz"},
    {8, 6, {0, 12, 7.5f, 0.5f, 0, 1}, "pee", "pee"},
    {8, 6, {0, 12, 7.75f, 0.5f, 0, 1}, "eee", "eee"},
    {8, 6, {0, 12, 0.25f, 0.5f, 0, 1}, "eee", "eee"},
    {8, 6, {0, 28, 2.5f, 12.5f, 0, -1}, "zepeeee", "zepeeee"},
    {8, 6, {0, 5, 0.5f, 0.5f, 1, 1}, "pe", "pe"},
    // 2D runs, k < 0
    {8, 10, {0, 16, 10.5f, -1.25f, -1, 1}, "epez", "epez"},
    {8, 10, {0, 20, 9.75f, 12.5f, -1, -1}, "epezz", "epezz"},
    {8, 10, {0, 12, 7.5f, 0.5f, -1, 3}, "pez", "pez"},
    {8, 10, {0, 12, 3.5f, 0.5f, -1, 3}, "pzz", "pzz"},
    {8, 10, {0, 7, 10.5f, -1.25f, -1, 1}, "ep", "ep"},
    {8, 10, {0, 16, 7.25f, 0.75f, -2, 2}, "pezz", "pezz"},
};

TEST_P(IntegralRuns, WorkedExamplesTakeTheirPhasesAndMatchTheModel) {
  for (const Example& ex : kExamples) {
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = ex.width, .height = ex.height});
    fill_random(image, 11);
    for (Layout layout : kLayouts) {
      const auto m = model(image.desc(), ex.run, layout);
      EXPECT_EQ(pikta::reference::group_kinds(m),
                layout == Layout::transposed ? ex.channel_major : ex.pixel_major)
          << ex.run;
      const long at = first_difference(library_items(GetParam(), layout, image.desc(), ex.run), m);
      EXPECT_EQ(at, -1) << ex.run << (layout == Layout::transposed ? " transposed" : "");
    }
  }
}

// The integer-domain values of the two 2D examples and the second pass.
TEST_P(IntegralRuns, WorkedExampleValues) {
  const float integer_domain[4] = {-0.393700778f, 0.5f, 0.0511811003f, -0.220472440f};
  struct Case {
    int left;  // column of the texel (100, -128, 5, -127); (-100, 127, 7, 5) is on its right
    RunCase run;
  };
  for (const Case& c : {Case{2, {0, 4, 3.25f, 3.5f, 1, 1}}, Case{5, {0, 4, 6.25f, 3.5f, -1, 1}}}) {
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8, .height = 8});
    set_texel(image, c.left, 3, {100, -128, 5, -127});
    set_texel(image, c.left + 1, 3, {-100, 127, 7, 5});
    for (Layout layout : kLayouts) {
      const std::vector<Item> got = library_items(GetParam(), layout, image.desc(), c.run);
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(got[0].bits[ch], bits(integer_domain[ch])) << ch;
    }
    // Converted first, the same texels give other last bits in R and A.
    const Sample sample = sample_at(image.desc(), c.run.ox, c.run.oy);
    EXPECT_EQ(bits(sample.c[0]), bits(-0.393700719f));
    EXPECT_EQ(bits(sample.c[3]), bits(-0.220472455f));
  }

  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8, .height = 8});
  set_texel(image, 1, 1, {127, 0, 0, 0});
  set_texel(image, 1, 2, {-127, 0, 0, 0});
  const RunCase pass2{0, 4, 1.5f, 1.75f, 1, 1};
  for (Layout layout : kLayouts) {
    const Item first = library_items(GetParam(), layout, image.desc(), pass2)[0];
    EXPECT_EQ(first.bits[0], bits(0.5f));
    for (int ch = 1; ch < 4; ++ch) EXPECT_EQ(first.bits[ch], 0u);
  }
}

// A 1D image read at y = 0 takes rows -1 and 0 with b = 0.5: half of each
// texel, the border sample there.
TEST_P(IntegralRuns, RowAboveTheImageHalvesA1DImage) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8, .height = 1});
  fill_random(image, 5);
  for (float sx : {1.0f, -1.0f}) {
    const RunCase run{0, 8, sx > 0 ? 0.5f : 7.5f, 0.0f, sx, 0};
    for (Layout layout : kLayouts) {
      const std::vector<Item> got = library_items(GetParam(), layout, image.desc(), run);
      for (int i = 0; i < 8; ++i) {
        const Sample sample = sample_at(image.desc(), run.ox + sx * i, 0.0f);
        for (int ch = 0; ch < 4; ++ch) {
          const int x = sx > 0 ? i : 7 - i;
          const float half = 0.5f * (static_cast<float>(image.pixel(x)[ch]) / 127.0f);
          EXPECT_EQ(got[i].bits[ch], bits(sample.c[ch]));
          EXPECT_NEAR(from_bits(got[i].bits[ch]), std::fmax(half, -0.5f), 1e-6f);
        }
      }
    }
  }
}

// From 2^23 on, o.x - 0.5 rounds: the taps are stepped from the origin's, so
// item i reads column 2^23 + i, where the item's own coordinate would read
// column 2^23 + i + 1 for odd i.
TEST_P(IntegralRuns, TapsStepFromTheOriginBeyondTwoToThe23) {
  constexpr int kFar = 1 << 23;
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = kFar + 32, .height = 1});
  for (int x = kFar; x < kFar + 32; ++x) set_texel(image, x, 0, {x % 97 - 48, x % 31, -x % 13, 5});
  const RunCase run{0, 16, static_cast<float>(kFar + 1), 0.5f, 1, 0};
  for (Layout layout : kLayouts) {
    const std::vector<Item> got = library_items(GetParam(), layout, image.desc(), run);
    for (int i = 0; i < 16; ++i)
      for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(
            got[i].bits[ch],
            bits(std::fmax(static_cast<float>(image.pixel(kFar + i)[ch]) * (1.0f / 127.0f), -1.0f)))
            << i;
  }
}

TEST_P(IntegralRuns, NoTexelIsReadWhenTheImageHasNoColumnOrNoRow) {
  for (bool no_columns : {true, false}) {
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8, .height = 8});
    ImageDescriptor* desc = image.mutable_desc();
    desc->max_coord[no_columns ? 0 : 1] = -1;
    desc->size[no_columns ? 0 : 1] = 0.0f;
    // data points nowhere: a read would fault.
    if (no_columns) desc->data = nullptr;
    const RunCase runs[] = {{0, 8, -0.25f, 1.5f, 1, 0},
                            {0, 8, 0.25f, 1.5f, -1, 0},
                            {0, 8, 0.25f, -0.25f, 1, 1},
                            {0, 8, 0.25f, 0.25f, -1, -1}};
    for (const RunCase& run : runs) {
      for (Layout layout : kLayouts) {
        if (!no_columns && run.sy == 0) continue;  // such a row run has its rows outside
        pikta::reference::IntegralRun m;
        if (!pikta::reference::integral_run(*desc, run.model_args(), layout == Layout::transposed,
                                            m))
          continue;
        for (const Item& item : library_items(GetParam(), layout, desc, run))
          for (std::uint32_t b : item.bits) EXPECT_EQ(b, 0u) << run;
      }
    }
  }
}

// ---- the model on many runs -----------------------------------------------------

// Random integral runs on small images: every phase, every kernel, both
// exactness of each axis, starts on both sides of 0 and counts not a multiple
// of four.
TEST_P(IntegralRuns, RandomRunsMatchTheModel) {
  std::mt19937 rng(1234);
  const int x_steps[] = {1, -1, 2, -2, 3, -3, 5, -5, 7};
  const int y_steps[] = {0, 0, 0, 1, -1, 2, -3};
  const float fractions[] = {0.5f, 0.0f, 0.25f, 0.75f, 0.3f, 0.8125f, 0.6f};
  int integral_runs = 0;
  for (int round = 0; round < 40; ++round) {
    const int width = 1 + static_cast<int>(rng() % 40), height = 1 + static_cast<int>(rng() % 9);
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = width, .height = height});
    fill_random(image, round);
    for (int r = 0; r < 40; ++r) {
      RunCase run;
      run.sx = static_cast<float>(x_steps[rng() % std::size(x_steps)]);
      run.sy = static_cast<float>(y_steps[rng() % std::size(y_steps)]);
      if (run.sy != 0 && rng() % 4 == 0) run.sx = 0;
      run.start = static_cast<std::int32_t>(rng() % 41) - 20;
      run.count = rng() % 50;
      run.ox = static_cast<float>(static_cast<int>(rng() % (width + 12)) - 6) +
               fractions[rng() % std::size(fractions)];
      run.oy = static_cast<float>(static_cast<int>(rng() % (height + 6)) - 3) +
               fractions[rng() % std::size(fractions)];
      pikta::reference::IntegralRun m;
      if (!pikta::reference::integral_run(*image.desc(), run.model_args(), false, m)) continue;
      ++integral_runs;
      for (Layout layout : kLayouts) {
        const auto expected = model(image.desc(), run, layout);
        const long at =
            first_difference(library_items(GetParam(), layout, image.desc(), run), expected);
        ASSERT_EQ(at, -1) << run << " on " << width << " x " << height
                          << (layout == Layout::transposed ? " transposed" : "") << ", kinds "
                          << pikta::reference::group_kinds(expected);
      }
    }
  }
  EXPECT_GT(integral_runs, 400);
}

// The layouts store the same items except in the groups that the
// channel-major kernels of one column per item compute in their passes and
// the pixel-major ones by the four-pixel read.
TEST_P(IntegralRuns, LayoutsDifferOnlyInTheOuterLaneGroups) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 30, .height = 4});
  fill_random(image, 3);
  int outer_groups = 0, differing = 0;
  for (float sx : {1.0f, -1.0f})
    for (int column = sx > 0 ? -2 : 2; column < (sx > 0 ? 29 : 33); ++column)
      for (float fraction : {0.1f, 0.3f, 0.45f, 0.8f})
        for (float oy : {1.3f, 0.25f, 3.75f, 2.5f}) {
          const RunCase run{0, 40, static_cast<float>(column) + fraction, oy, sx, 0};
          const auto pm = model(image.desc(), run, Layout::untransposed);
          const auto cm = model(image.desc(), run, Layout::transposed);
          const auto a = library_items(GetParam(), Layout::untransposed, image.desc(), run);
          const auto b = library_items(GetParam(), Layout::transposed, image.desc(), run);
          for (std::size_t g = 0; g < pm.kinds.size(); ++g) {
            const bool outer = pm.kinds[g] != cm.kinds[g];
            if (outer) {
              ++outer_groups;
              EXPECT_EQ(pm.kinds[g], GroupKind::edge);
              EXPECT_EQ(cm.kinds[g], GroupKind::pass);
            }
            for (int j = 0; j < 4; ++j) {
              const bool same = a[4 * g + j] == b[4 * g + j];
              if (!outer) EXPECT_TRUE(same) << run << " item " << 4 * g + j;
              differing += !same;
            }
          }
        }
  EXPECT_GT(outer_groups, 20);
  EXPECT_GT(differing, 0);  // the fraction of an item's own coordinate differs from a's
}

// ---- against the border sample --------------------------------------------------

// The rounding error of o + s t, the product rounded first: at most half an
// ulp of each.
float coordinate_error(float o, float s, float t) {
  auto half_ulp = [](float v) {
    v = std::fabs(v);
    return 0.5f * (std::nextafter(v, INFINITY) - v);
  };
  return half_ulp(s * t) + half_ulp(o + s * t);
}

// An item of a pass takes the origin's weights where its own coordinate has
// a fraction off by at most the coordinate's rounding error; across two texels
// whose values differ by at most 2 that moves the value by at most twice that
// error, per axis.  2^-18 bounds the rounding of the forms themselves (integer
// domain against conversion first, a few ulps of values of magnitude <= 1).
TEST_P(IntegralRuns, PassItemsStayWithinTheDriftOfTheWeights) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8192, .height = 4});
  fill_random(image, 9);
  std::mt19937 rng(77);
  const int x_steps[] = {1, -1, 2, -2, 3, -5};
  float worst = 0.0f;
  for (int r = 0; r < 40; ++r) {
    const RunCase run =
        r == 0 ? RunCase{0, 8190, 0.3f, 1.5f, 1, 0}
               : RunCase{static_cast<std::int32_t>(rng() % 1000) - 500,
                         256,
                         static_cast<float>(rng() % 8192) + 0.3f + 0.001f * (rng() % 100),
                         1.0f + 0.37f * (rng() % 5),
                         static_cast<float>(x_steps[rng() % 6]),
                         rng() % 3 == 0 ? 1.0f : 0.0f};
    for (Layout layout : kLayouts) {
      const auto got = library_items(GetParam(), layout, image.desc(), run);
      for (std::size_t i = 0; i < got.size(); ++i) {
        const float t = static_cast<float>(run.start + static_cast<std::int32_t>(i));
        const float x = run.ox + run.sx * t, y = run.oy + run.sy * t;
        const Sample sample = sample_at(image.desc(), x, y);
        const float tolerance = 0x1p-18f + 2.0f * (coordinate_error(run.ox, run.sx, t) +
                                                   coordinate_error(run.oy, run.sy, t));
        for (int ch = 0; ch < 4; ++ch) {
          const float d = std::fabs(from_bits(got[i].bits[ch]) - sample.c[ch]);
          worst = std::fmax(worst, d);
          ASSERT_LE(d, tolerance) << run << " item " << i << " channel " << ch;
        }
      }
    }
  }
  EXPECT_GT(worst, 0x1p-14f);  // the drift is real on a row this long
}

// With dyadic origins and small coordinates every item's own coordinate has
// the origin's weights exactly: the kernels that convert first (x exact, one
// column per item in a row run) give the border sample bit for bit.
TEST_P(IntegralRuns, ConvertingKernelsGiveTheBorderSampleForDyadicOrigins) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 37, .height = 9});
  fill_random(image, 21);
  struct Steps {
    float sx, sy;
    bool exact_x_only;
  };
  const Steps steps[] = {{1, 0, false}, {-1, 0, false}, {2, 0, true},  {-3, 0, true},
                         {1, 1, true},  {-1, 2, true},  {0, -1, true}, {4, -1, true}};
  for (const Steps& s : steps)
    for (float fx : {0.5f, 0.25f, 0.75f, 0.625f})
      for (float fy : {0.5f, 0.25f, 0.875f}) {
        if (s.exact_x_only && fx != 0.5f) continue;
        for (int ox = -3; ox < 40; ox += 5) {
          const RunCase run{-3, 30, static_cast<float>(ox) + fx, 4.0f + fy, s.sx, s.sy};
          for (Layout layout : kLayouts) {
            const auto got = library_items(GetParam(), layout, image.desc(), run);
            for (std::size_t i = 0; i < got.size(); ++i) {
              const float t = static_cast<float>(run.start + static_cast<std::int32_t>(i));
              const Sample sample =
                  sample_at(image.desc(), run.ox + run.sx * t, run.oy + run.sy * t);
              for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(got[i].bits[ch], bits(sample.c[ch])) << run << " item " << i;
            }
          }
        }
      }
}

// Bytes on which the integer domain and conversion first differ: the pass
// groups hold the integer-domain values, the head and tail groups the border
// samples.
TEST_P(IntegralRuns, IntegerDomainPassesBesideConvertedEdgeGroups) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 40, .height = 3});
  image.fill([](int x, int, int, int c) {
    static const int a[4] = {100, -128, 5, -127}, b[4] = {-100, 127, 7, 5};
    return (x * 7 / 3) % 2 ? a[c] : b[c];
  });
  for (float sx : {2.0f, 3.0f, -2.0f, -5.0f}) {
    int pass_items_off_the_sample = 0;
    for (float ox : sx > 0 ? std::initializer_list<float>{-2.25f, -2.75f}
                           : std::initializer_list<float>{41.75f, 41.25f})
      for (float oy : {1.5f, 1.25f}) {
        const RunCase run{0, 32, ox, oy, sx, 0};
        expect_library_matches_model(GetParam(), image.desc(), run);
        for (Layout layout : kLayouts) {
          const auto m = model(image.desc(), run, layout);
          const auto got = library_items(GetParam(), layout, image.desc(), run);
          for (std::size_t i = 0; i < got.size(); ++i) {
            const Sample sample = sample_at(image.desc(), ox + sx * static_cast<float>(i), oy);
            bool equal = true;
            for (int ch = 0; ch < 4; ++ch) equal = equal && got[i].bits[ch] == bits(sample.c[ch]);
            if (m.kinds[i / 4] == GroupKind::pass)
              pass_items_off_the_sample += !equal;
            else
              EXPECT_TRUE(equal) << run << " item " << i;
          }
          EXPECT_NE(pikta::reference::group_kinds(m).find("ep"), std::string::npos) << run;
        }
      }
    EXPECT_GT(pass_items_off_the_sample, 0) << "step " << sx;
  }
}

// ---- memory ---------------------------------------------------------------------

// Runs that enter and leave a row at both edges, on images with a guard page
// before column 0 and after column W - 1 of every row they read: one-row
// images with the guard at either end, and rows of exactly one page between
// guard pages for the 2D runs.
TEST_P(IntegralRuns, ReadsStayInsideTheRowsBetweenGuardPages) {
  const float x_steps[] = {1, -1, 2, -2, 3, -3};
  const float fractions[] = {0.5f, 0.25f, 0.75f};
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end}) {
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = 19, .height = 1, .guard = guard});
    fill_random(image, 2);
    for (float sx : x_steps)
      for (float f : fractions)
        for (float oy : {0.5f, 0.0f, 0.75f})
          for (int ox = -9; ox < 29; ox += 3)
            for (int start : {0, -3, 5})
              expect_library_matches_model(GetParam(), image.desc(),
                                           {start, 23, static_cast<float>(ox) + f, oy, sx, 0});
  }
  Image image(ImageSpec{
      .kind = ImageKind::image2d, .width = 1024, .height = 6, .guard = Guard::rows_at_page_end});
  fill_random(image, 4);
  for (float sx : {1.0f, -1.0f, 0.0f, 3.0f, -2.0f})
    for (float sy : {1.0f, -1.0f, 2.0f})
      for (float f : fractions)
        for (float ox : {-2.0f, 1.0f, 1020.0f, 1025.0f})
          for (float oy : {-1.0f, 0.0f, 3.0f, 6.0f})
            expect_library_matches_model(GetParam(), image.desc(), {0, 17, ox + f, oy + f, sx, sy});
}

// Pass 2 reads back only what pass 1 stored: whatever the output held before
// the call, the call stores the same.
TEST_P(IntegralRuns, ResultsDoNotDependOnWhatTheOutputHeld) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 21, .height = 5});
  fill_random(image, 8);
  const RunCase runs[] = {{0, 30, 0.75f, 1.3f, 1, 0},
                          {0, 30, 19.25f, 0.25f, -1, 0},
                          {-2, 30, 1.25f, 3.75f, 3, 0},
                          {0, 13, 2.25f, 0.6f, 1, 1},
                          {0, 13, 19.75f, 4.6f, -1, -1}};
  const std::uint32_t fills[] = {0x7FC00000u, 0xFF800000u, 0x00000000u, 0x3F800000u};
  for (const RunCase& run : runs)
    for (Layout layout : kLayouts) {
      const std::vector<Item> reference = library_items(GetParam(), layout, image.desc(), run);
      for (std::uint32_t fill : fills) {
        RunOutput out(layout, 4 * run.groups() + 4);
        for (int p = 0; p < (layout == Layout::transposed ? 4 : 1); ++p) {
          const std::size_t words =
              layout == Layout::transposed ? 4 * run.groups() : 16 * run.groups();
          for (std::size_t w = 0; w < words; ++w) std::memcpy(out.plane(p) + w, &fill, 4);
        }
        EXPECT_EQ(pikta::test::call_run(GetParam(), kMode, image.desc(), run.call_args(), out), 0);
        for (std::size_t i = 0; i < reference.size(); ++i)
          ASSERT_EQ(out.item(i), reference[i]) << run << " fill " << fill << " item " << i;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, IntegralRuns, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
