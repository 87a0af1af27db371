// The four- and eight-pixel reads of 2D images against the scalar model of
// the group reads, bit for bit (NaN by NaN-ness), in every variant and both
// layouts, on groups shaped to take every path: consecutive at texel centres
// and between them, pairs, the same lanes permuted, scattered, all lanes on
// one coordinate, one border lane, the clamp_repeat wrap of rows and of
// scattered lanes' columns (the general path's lanes a fixed step apart or
// not), lanes beyond the image, and NaN, infinite and huge coordinates for
// clamp and clamp_edge; and on a 1D image with row_pitch 0, its lanes at
// y = 0 and 0.5.  Every row of the image ends at a page end followed by a
// guard page, so a span that reads one byte too far faults.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/calls.h"
#include "host/image.h"
#include "tests/batch2d/group_calls.h"
#include "tests/reference/group_reference.h"
#include "tests/support/lanes.h"
#include "tests/support/single_reads.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Guard;
using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;
using pikta::reference::GroupPath;
using pikta::reference::Lanes;
using pikta::test::kFloatSamplers;
using pikta::test::kInf;
using pikta::test::kLayouts;
using pikta::test::kNaN;
using pikta::test::pixel_of;
using pikta::test::batch2d::expect_read4_and_read8_match_the_model;
using pikta::test::batch2d::to_sampler_units;

// A group of four coordinate pairs in texel units (normalized samplers divide
// by the extent).  `special` groups leave the limits of clamp_none and the
// repeat modes and are read only with clamp and clamp_edge; `near_edge`
// groups come within half a texel of an edge, beyond the limits of
// clamp_none alone, and are read with every other address mode.
struct Group {
  const char* what;
  float x[4];
  float y[4];
  bool special = false;
  bool near_edge = false;
};

const std::vector<Group>& groups() {
  static const std::vector<Group> g = {
      {"consecutive at centres", {2.5f, 3.5f, 4.5f, 5.5f}, {1.5f, 1.5f, 1.5f, 1.5f}},
      {"consecutive between centres", {2.8f, 3.8f, 4.8f, 5.8f}, {1.3f, 1.3f, 1.3f, 1.3f}},
      {"consecutive, own y weights", {7.2f, 8.7f, 9.9f, 10.1f}, {2.6f, 2.9f, 2.7f, 2.55f}},
      {"consecutive at the row end", {12.5f, 13.5f, 14.5f, 15.5f}, {3.5f, 3.5f, 3.5f, 3.5f}},
      {"consecutive to the row end", {11.2f, 12.2f, 13.2f, 14.2f}, {4.7f, 4.7f, 4.7f, 4.7f}},
      {"pairs", {1.75f, 3.75f, 5.75f, 7.75f}, {1.25f, 1.25f, 1.25f, 1.25f}},
      {"pairs, one row", {2.8f, 4.6f, 6.9f, 8.55f}, {2.5f, 2.5f, 2.5f, 2.5f}},
      {"pairs to the row end", {8.6f, 10.6f, 12.6f, 14.6f}, {0.9f, 0.9f, 0.9f, 0.9f}},
      {"pairs permuted", {7.75f, 5.75f, 3.75f, 1.75f}, {1.25f, 1.25f, 1.25f, 1.25f}},
      {"pairs but one", {1.75f, 3.75f, 5.75f, 8.75f}, {1.25f, 1.25f, 1.25f, 1.25f}},
      {"pairs with a centre", {1.75f, 3.5f, 5.75f, 7.75f}, {1.25f, 1.25f, 1.25f, 1.25f}},
      {"rows differ in y1", {2.8f, 3.8f, 4.8f, 5.8f}, {1.5f, 1.2f, 1.7f, 1.9f}},
      {"scattered", {0.7f, 9.3f, 4.1f, 12.9f}, {4.2f, 0.6f, 2.5f, 3.3f}},
      {"one coordinate", {6.3f, 6.3f, 6.3f, 6.3f}, {2.2f, 2.2f, 2.2f, 2.2f}},
      {"descending", {5.5f, 4.5f, 3.5f, 2.5f}, {1.5f, 1.5f, 1.5f, 1.5f}},
      {"consecutive columns on two rows", {0.5f, 1.5f, 2.5f, 3.5f}, {0.5f, 1.5f, 0.5f, 1.5f}},
      {"near the edges", {0.5f, 15.5f, 0.6f, 15.4f}, {0.5f, 5.5f, 5.4f, 0.6f}},
      {"the top row wraps", {2.75f, 3.75f, 4.75f, 5.75f}, {0.3f, 0.3f, 0.3f, 0.3f}, false, true},
      {"pairs, the top row wraps", {1.75f, 3.75f, 5.75f, 7.75f}, {0.1f, 0.1f, 0.1f, 0.1f}, false,
       true},
      {"scattered, lanes at the seams", {0.2f, 9.3f, 4.1f, 15.9f}, {4.2f, 5.8f, 2.5f, 3.3f}, false,
       true},
      {"one lane beyond the right edge", {12.5f, 13.5f, 14.5f, 15.8f}, {2.5f, 2.5f, 2.5f, 2.5f},
       true},
      {"every lane beyond the image", {-3.0f, 17.0f, 40.0f, -0.6f}, {-2.0f, 9.0f, 2.0f, 2.0f},
       true},
      {"at the edges", {0.0f, 16.0f, -0.0f, 0.25f}, {0.0f, 6.0f, 3.5f, 6.0f}, true},
      {"NaN", {kNaN, 3.5f, 4.5f, kNaN}, {1.5f, kNaN, 1.5f, kNaN}, true},
      {"infinities", {kInf, -kInf, 4.5f, 2.5f}, {1.5f, 2.5f, kInf, -kInf}, true},
      {"NaN beside an infinity", {kNaN, kInf, 3.5f, 4.5f}, {kInf, kNaN, 1.5f, 1.5f}, true},
      {"huge", {3e9f, -3e9f, 1e20f, 4.5f}, {2.5f, 2.5f, 2.5f, -1e38f}, true},
      {"pairs-shaped, y NaN", {1.75f, 3.75f, 5.75f, 7.75f}, {kNaN, kNaN, kNaN, kNaN}, true},
  };
  return g;
}

bool within_limits(unsigned mode) {
  const unsigned address = mode & 7u;
  return address == 1 || address == 2;
}

bool read_with(const Group& g, unsigned mode) {
  if (g.special) return within_limits(mode);
  return !g.near_edge || (mode & 7u) != 0;
}

void fill(Image& image) {
  image.fill([](int x, int y, int, int c) {
    // Every byte value appears, -128 and -127 among them.
    return (x * 29 + y * 71 + c * 113 + (x * y) % 7) % 256 - 128;
  });
}

// Reads group `g` with the read4 slot of `mode` and `layout`, and `g` then
// `h` with its read8 slot, against the group model; returns the model's path
// of `g`.
GroupPath expect_groups_match_the_model(Variant variant, Layout layout, unsigned mode,
                                        const Image& image, const Group& g, const Group& h) {
  float x[8], y[8];
  to_sampler_units(image, mode, g, x, y);
  to_sampler_units(image, mode, h, x + 4, y + 4);
  const std::string names[2] = {g.what, h.what};
  return expect_read4_and_read8_match_the_model(variant, layout, mode, image, x, y, names);
}

class GroupPaths : public ::testing::TestWithParam<Variant> {};

TEST_P(GroupPaths, EveryRead4AndRead8SlotMatchesTheGroupModel) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 16, .height = 6,
                        .guard = Guard::rows_at_page_end});
  fill(image);
  int paths_seen[5] = {};
  for (unsigned mode : kFloatSamplers) {
    for (Layout layout : kLayouts) {
      const auto& all = groups();
      for (std::size_t i = 0; i < all.size(); ++i) {
        const Group& g = all[i];
        if (!read_with(g, mode)) continue;
        // The next group of the table (or the first) as the second half of an
        // eight-pixel read.
        const Group& next = all[(i + 1) % all.size()];
        const Group& h = read_with(next, mode) ? next : all[0];
        ++paths_seen[static_cast<int>(
            expect_groups_match_the_model(GetParam(), layout, mode, image, g, h))];
      }
    }
  }
  // The table reaches every bilinear path.
  for (GroupPath p : {GroupPath::border, GroupPath::consecutive, GroupPath::pairs,
                      GroupPath::general}) {
    EXPECT_GT(paths_seen[static_cast<int>(p)], 0) << pikta::reference::path_name(p);
  }
}

// An image 8 texels wide and 1 high, R = 5 at even x and 6 at odd x, read
// with unnormalized linear clamp_none at y = 0.5, x weight 0.3 in lanes 0 and
// 1: the pairs group gives the integer-domain value, the same lanes with lane
// 3 moved give the conversion-first value, one unit lower in the last place.
TEST_P(GroupPaths, PairsFastPathGivesTheIntegerDomainValue) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 8, .height = 1,
                        .guard = Guard::rows_at_page_end});
  image.fill([](int x, int, int, int c) { return c == 0 ? 5 + x % 2 : 0; });
  const auto& calls = pikta::host::variant_calls(GetParam());
  struct Case {
    float x[4];
    float r0;  // R of pixels 0 and 1
  };
  const Case cases[] = {
      {{0.8f, 2.8f, 4.8f, 6.8f}, 0.0417322852f},  // pairs
      {{0.8f, 2.8f, 4.8f, 6.3f}, 0.0417322814f},  // general
  };
  const float y[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  for (Layout layout : kLayouts) {
    auto* read4 = pikta::test::read4_2d_slot(GetParam(), layout, 16);
    for (const Case& c : cases) {
      alignas(32) float out[16];
      calls.read4_2d(read4, image.desc(), c.x, y, out);
      for (int k = 0; k < 2; ++k) {
        const Lanes p = pixel_of(out, 4, k, layout);
        EXPECT_EQ(p.bits[0], pikta::test::bits(c.r0)) << "x0 " << c.x[0] << " x3 " << c.x[3];
      }
    }
  }
}

// A 1D image read through the 2D reads under the convention lane 1 = 0 with
// row_pitch 0, and lane 1 = 0.5 beside it: a lane at y = 0 selects rows -1
// and 0 (one row in memory), a lane at y = 0.5 row 0 alone.  A group that
// mixes the two shares no rows, takes the general path and gives every lane
// the single read's value, whatever its columns; a group whose lanes share
// one y takes the path of its columns.  Every linear clamp_none slot, read4
// and read8 (the group and the next one).
TEST_P(GroupPaths, OneDImageWithRowPitch0MixingRowConventions) {
  Image image(ImageSpec{.kind = ImageKind::image1d, .width = 13, .zero_row_pitch = true,
                        .guard = Guard::rows_at_page_end});
  fill(image);
  ASSERT_EQ(image.desc()->row_pitch, 0);
  const Group groups[] = {
      {"pairs columns, lane 2 at y 0", {1.026f, 2.848f, 4.907f, 7.168f}, {0.5f, 0.5f, 0.0f, 0.5f}},
      {"pairs columns, lanes 0 and 3 at y 0", {0.8f, 2.8f, 4.8f, 6.8f}, {0.0f, 0.5f, 0.5f, 0.0f}},
      {"pairs columns to the row end, lane 0 at y 0.5",
       {5.6f, 7.6f, 9.6f, 11.6f},
       {0.5f, 0.0f, 0.0f, 0.0f}},
      {"consecutive columns, y 0 and 0.5 in turn",
       {2.3f, 3.3f, 4.3f, 5.3f},
       {0.5f, 0.0f, 0.5f, 0.0f}},
      {"pairs columns, every lane at y 0", {1.3f, 3.3f, 5.3f, 7.3f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"consecutive columns, every lane at y 0",
       {8.7f, 9.7f, 10.7f, 11.7f},
       {0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (unsigned mode : {16u, 24u}) {
    for (Layout layout : kLayouts) {
      for (std::size_t i = 0; i < std::size(groups); ++i) {
        const Group& g = groups[i];
        const GroupPath path = expect_groups_match_the_model(GetParam(), layout, mode, image, g,
                                                             groups[(i + 1) % std::size(groups)]);
        const bool mixed = std::count(g.y, g.y + 4, 0.0f) % 4 != 0;
        if (!mixed) continue;
        EXPECT_EQ(path, GroupPath::general) << g.what;
        // The group read equals its model; the model's lanes are the single reads.
        float x[4], y[4];
        to_sampler_units(image, mode, g, x, y);
        const pikta::reference::GroupRead model =
            pikta::reference::read4_2d(*image.desc(), mode, x, y);
        for (int k = 0; k < 4; ++k) {
          const Lanes single =
              pikta::test::call_single_read(GetParam(), {pikta::reference::Dim::d2, 'f', 'f', mode},
                                            image.desc(), pikta::test::floats(x[k], y[k]));
          EXPECT_TRUE(pikta::test::same_pixel(single, model.pixel[k]))
              << g.what << ", mode " << mode << ", pixel " << k << ": the single read";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, GroupPaths, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
