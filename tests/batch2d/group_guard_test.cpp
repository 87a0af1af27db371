// The four- and eight-pixel reads of 2D images on pixels that are not 4-byte
// aligned, on odd row pitches and on row pitches of 2^31 bytes and more: every
// slot (16 samplers x 2 layouts, every variant) against the scalar model of
// the group reads, bit for bit (NaN by NaN-ness).  Each row ends right before
// or starts right after a PROT_NONE page, to within the 1-3 bytes that the
// alignment leaves, so a load of one texel beyond either end of a row
// faults, and a load that needs an aligned address faults on pixels that are
// not; groups are shaped to put consecutive and pairs spans against both ends
// of every row, and, for clamp and clamp_edge, one texel beyond them.  The
// modes that trust their caller read those beyond-the-limits groups, and
// groups of far coordinates, without a read outside the image.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/calls.h"
#include "host/image.h"
#include "tests/batch2d/group_calls.h"
#include "tests/reference/reference.h"
#include "tests/support/guard_pages.h"
#include "tests/support/lanes.h"
#include "tests/support/sampler_modes.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Guard;
using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;
using pikta::reference::Lanes;
using pikta::test::gap_to_page;
using pikta::test::kFloatSamplers;
using pikta::test::kInf;
using pikta::test::kLayouts;
using pikta::test::kNaN;
using pikta::test::page_size;
using pikta::test::batch2d::expect_read4_and_read8_match_the_model;
using pikta::test::batch2d::to_sampler_units;

// Powers of two, so that normalized coordinates are exact.
constexpr int kWidth = 16;
constexpr int kHeight = 4;

// Four coordinate pairs in texel units.  `beyond` groups reach a texel
// outside the row or the image (or within half a texel of its edge), which
// only clamp and clamp_edge take within their limits.
struct Group {
  std::string what;
  float x[4];
  float y[4];
  bool beyond;
};

// Groups against both ends of every row: nearest spans of four texels,
// linear consecutive spans of five and pairs spans of eight, first at the
// last (first) texel of the row, then one texel beyond it; on rows at their
// centres, between two rows, and half a texel beyond the first and last row.
std::vector<Group> edge_groups(int w, int h) {
  struct Row {
    float y;
    bool beyond;
  };
  std::vector<Row> rows;
  for (int r = 0; r < h; ++r) {
    rows.push_back({r + 0.5f, false});
    if (r + 1 < h) rows.push_back({r + 0.8f, false});
  }
  rows.push_back({0.2f, true});
  rows.push_back({h - 0.2f, true});
  struct Shape {
    const char* what;
    float first;  // x of lane 0
    float step;   // from lane to lane
    bool beyond;
  };
  const float fw = static_cast<float>(w);
  const Shape shapes[] = {
      {"nearest span to the row end", fw - 3.5f, 1.0f, false},
      {"nearest span from the row start", 0.5f, 1.0f, false},
      {"consecutive span to the row end", fw - 4.2f, 1.0f, false},
      {"consecutive span from the row start", 0.8f, 1.0f, false},
      {"pairs span to the row end", fw - 7.2f, 2.0f, false},
      {"pairs span from the row start", 0.8f, 2.0f, false},
      // Lanes two columns apart at texel centres: each has one x index, so
      // the group is no pairs group; a pairs span from lane 0 would load one
      // texel past the row.
      {"pairs columns at centres to the row end", fw - 6.5f, 2.0f, false},
      {"nearest span one past the row end", fw - 2.5f, 1.0f, true},
      {"nearest span one before the row start", -0.5f, 1.0f, true},
      {"consecutive span one past the row end", fw - 3.2f, 1.0f, true},
      {"consecutive span one before the row start", 0.3f, 1.0f, true},
      {"pairs span one past the row end", fw - 6.2f, 2.0f, true},
      {"pairs span one before the row start", -0.2f, 2.0f, true},
  };
  std::vector<Group> groups;
  for (const Row& row : rows) {
    for (const Shape& s : shapes) {
      Group g{
          std::string(s.what) + " at y " + std::to_string(row.y), {}, {}, s.beyond || row.beyond};
      for (int k = 0; k < 4; ++k) {
        g.x[k] = s.first + s.step * k;
        g.y[k] = row.y;
      }
      groups.push_back(g);
    }
  }
  // Lanes on different rows, so that every row's offset is formed at once.
  groups.push_back({"scattered over the rows",
                    {fw - 0.5f, 0.5f, fw - 1.3f, 1.7f},
                    {0.5f, h - 0.5f, h - 1.3f, 0.9f},
                    false});
  return groups;
}

bool within_limits(const Group& g, unsigned mode) {
  const unsigned address = mode & PIKTA_ADDRESS_MASK;
  return !g.beyond || address == PIKTA_ADDRESS_CLAMP || address == PIKTA_ADDRESS_CLAMP_EDGE;
}

void fill(Image& image) {
  image.fill(
      [](int x, int y, int, int c) { return (x * 29 + y * 71 + c * 113 + x * y) % 256 - 128; });
}

// Every read4 and read8 slot of `variant` on every group within its limits
// (read8: the group and the next one) against the model; stops at the first
// group that differs.
void expect_every_slot_matches_the_model(Variant variant, const Image& image,
                                         const std::vector<Group>& groups,
                                         const std::string& where) {
  for (unsigned mode : kFloatSamplers) {
    std::vector<const Group*> valid;
    for (const Group& g : groups)
      if (within_limits(g, mode)) valid.push_back(&g);
    for (Layout layout : kLayouts) {
      for (std::size_t i = 0; i < valid.size(); ++i) {
        const Group* halves[2] = {valid[i], valid[(i + 1) % valid.size()]};
        float x[8], y[8];
        for (int h = 0; h < 2; ++h) to_sampler_units(image, mode, *halves[h], x + 4 * h, y + 4 * h);
        const std::string names[2] = {where + ", " + halves[0]->what,
                                      where + ", " + halves[1]->what};
        expect_read4_and_read8_match_the_model(variant, layout, mode, image, x, y, names);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Every row that the placement puts at a guard page lies within 3 bytes of
// it, so that a load of one texel beyond the row faults.
void expect_rows_at_their_guards(const Image& image, Guard guard) {
  for (int y = 0; y < image.height(); ++y) {
    const bool guarded = guard == Guard::rows_at_page_end || guard == Guard::rows_at_page_start ||
                         (guard == Guard::image_at_end && y == image.height() - 1) ||
                         (guard == Guard::image_at_start && y == 0);
    const bool after_end = guard == Guard::rows_at_page_end || guard == Guard::image_at_end;
    if (guarded) EXPECT_LT(gap_to_page(image, y, 0, after_end), 4u) << "row " << y;
  }
}

struct Placement {
  const char* what;
  Guard guard;
  std::size_t row_pitch;  // 0: the guard mode's own
  std::size_t data_offset;
};

class GroupGuards : public ::testing::TestWithParam<Variant> {};

TEST_P(GroupGuards, UnalignedPixelsAndOddPitchesAtGuardPages) {
  const std::size_t page = page_size();
  const std::size_t tight = 4 * kWidth;
  const Placement placements[] = {
      {"rows end 1 byte before a guard page", Guard::rows_at_page_end, 0, 1},
      {"rows end 2 bytes before a guard page", Guard::rows_at_page_end, 0, 2},
      {"rows end 3 bytes before a guard page", Guard::rows_at_page_end, 0, 3},
      {"rows start 1 byte after a guard page", Guard::rows_at_page_start, 0, 1},
      {"rows start 2 bytes after a guard page", Guard::rows_at_page_start, 0, 2},
      {"rows start 3 bytes after a guard page", Guard::rows_at_page_start, 0, 3},
      // Row r ends r bytes before, or starts r bytes after, its guard page:
      // rows at every alignment.
      {"pitch 3 pages - 1, rows at page ends", Guard::rows_at_page_end, 3 * page - 1, 0},
      {"pitch 3 pages + 1, rows at page starts", Guard::rows_at_page_start, 3 * page + 1, 0},
      {"odd pitch, the image at its end guard", Guard::image_at_end, tight + 1, 0},
      {"odd pitch, 3 bytes after the start guard", Guard::image_at_start, tight + 3, 3},
  };
  const std::vector<Group> groups = edge_groups(kWidth, kHeight);
  for (const Placement& p : placements) {
    Image image(ImageSpec{.kind = ImageKind::image2d,
                          .width = kWidth,
                          .height = kHeight,
                          .row_pitch = p.row_pitch,
                          .guard = p.guard,
                          .data_offset = p.data_offset});
    fill(image);
    expect_rows_at_their_guards(image, p.guard);
    expect_every_slot_matches_the_model(GetParam(), image, groups, p.what);
  }
}

// Row pitches whose low 32 bits are negative as signed numbers, so that the
// offset of row 1 and 2 is wrong if a pitch or a product is sign-extended or
// kept in 32 bits.  Only the pages of the rows are mapped.
TEST_P(GroupGuards, RowPitchesOf2To31BytesAndMore) {
#if defined(__i386__)
  GTEST_SKIP() << "32-bit x86: three rows 2^31 bytes apart do not fit in the address space";
#else
  const std::size_t page = page_size();
  const std::size_t two_to_31 = std::size_t{1} << 31;
  const Placement placements[] = {
      {"pitch 2^31 + page", Guard::rows_at_page_end, two_to_31 + page, 0},
      {"pitch 2^31 + page - 1, row r r bytes before its guard page", Guard::rows_at_page_end,
       two_to_31 + page - 1, 0},
      {"pitch 2^31 + 1, row r r bytes after its guard page", Guard::rows_at_page_start,
       two_to_31 + 1, 0},
      {"pitch 2^32 - page", Guard::rows_at_page_end, (std::size_t{1} << 32) - page, 0},
  };
  const int height = 3;
  const std::vector<Group> groups = edge_groups(kWidth, height);
  for (const Placement& p : placements) {
    Image image(ImageSpec{.kind = ImageKind::image2d,
                          .width = kWidth,
                          .height = height,
                          .row_pitch = p.row_pitch,
                          .guard = p.guard});
    fill(image);
    ASSERT_EQ(static_cast<std::size_t>(image.desc()->row_pitch), p.row_pitch);
    expect_rows_at_their_guards(image, p.guard);
    expect_every_slot_matches_the_model(GetParam(), image, groups, p.what);
  }
#endif
}

// The texel that nearest clamp_none reads at `v` texel units on an axis of
// `extent` texels where the read fixes one for every coordinate: NaN, +inf
// and every v from extent - 1 on read the last texel, v in (-1, 0) texel 0,
// v inside the image its own; none for v at -1 or below.
std::optional<int> nearest_clamp_none_texel(float v, int extent) {
  if (std::isnan(v) || v >= static_cast<float>(extent - 1)) return extent - 1;
  if (v > -1.0f) return static_cast<int>(v);
  return std::nullopt;
}

// Pixel k of a nearest clamp_none read at (x[k], y[k]), in the units of
// `mode`, where both coordinates name a texel: the model's value of it.
std::optional<Lanes> nearest_clamp_none_pixel(const Image& image, unsigned mode, const float x[],
                                              const float y[], int k) {
  const bool n = pikta::test::normalized(mode);
  const std::optional<int> i = nearest_clamp_none_texel(n ? x[k] * image.width() : x[k],
                                                        image.width());
  const std::optional<int> j = nearest_clamp_none_texel(n ? y[k] * image.height() : y[k],
                                                        image.height());
  if (!i || !j) return std::nullopt;
  const pikta::reference::ReadFunction unnormalized_nearest{pikta::reference::Dim::d2, 'f', 'f',
                                                            0};
  return pikta::reference::read(*image.desc(), unnormalized_nearest,
                                pikta::test::floats(*i + 0.5f, *j + 0.5f));
}

// Groups of coordinates drawn from values beyond the limits of clamp_none
// and the repeat modes (and a few inside), in texel units.
std::vector<Group> far_groups(int count) {
  const float far[] = {kNaN,  kInf,  -kInf, 1e30f, -1e30f, 3e9f,  -3e9f,  2147483648.0f,
                       -5.0f, -1.0f, -0.75f, -0.0f, 0.25f,  3.0f,  3.75f,  4.0f,
                       15.0f, 15.75f, 16.0f, 17.0f};
  std::mt19937 rng(23);
  std::vector<Group> groups;
  for (int n = 0; n < count; ++n) {
    Group g{"far coordinates " + std::to_string(n), {}, {}, true};
    for (int k = 0; k < 4; ++k) {
      g.x[k] = far[rng() % std::size(far)];
      g.y[k] = far[rng() % std::size(far)];
    }
    groups.push_back(g);
  }
  return groups;
}

// Inputs beyond the caller's limits of clamp_none and the repeat modes read
// nothing outside the image, at every guard placement, in every slot of
// those modes: the groups against the row ends that leave the limits (spans
// one texel past either end, rows within half a texel of the image's edge),
// nearest clamp_none at x = -5, and groups of far coordinates (NaN,
// infinities, huge and negative values).  Their values are open except for
// nearest clamp_none, whose lanes at coordinates that name a texel give the
// model's value of that texel.
TEST_P(GroupGuards, InputsBeyondTheCallerLimitsReadNothingOutside) {
  std::vector<Group> groups = far_groups(120);
  for (const Group& g : edge_groups(kWidth, kHeight)) {
    if (g.beyond) groups.push_back(g);
  }
  groups.push_back({"nearest x -5", {-5.0f, -5.0f, -4.5f, -5.0f}, {0.5f, 1.5f, 2.5f, 3.5f}, true});
  // Lanes 0 to 2 at the centres of the last texels but one, lane 3 within
  // half a texel of the row end: bounded, each lane has one x index, and a
  // consecutive span must not load the texel after the row.
  const float w = kWidth;
  groups.push_back({"centres, lane 3 near the row end",
                    {w - 3.5f, w - 2.5f, w - 1.5f, w - 0.3f},
                    {1.5f, 1.5f, 1.5f, 1.5f},
                    true});
  const auto& calls = pikta::host::variant_calls(GetParam());
  const Guard guards[] = {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_start,
                          Guard::rows_at_page_end};
  for (Guard guard : guards) {
    Image image(ImageSpec{
        .kind = ImageKind::image2d, .width = kWidth, .height = kHeight, .guard = guard});
    fill(image);
    for (unsigned mode : {0u, 8u, 11u, 12u, 16u, 24u, 27u, 28u}) {
      const bool nearest_none = !pikta::test::linear_filter(mode) &&
                                pikta::test::address(mode) == PIKTA_ADDRESS_CLAMP_NONE;
      for (Layout layout : kLayouts) {
        for (std::size_t i = 0; i < groups.size(); ++i) {
          const Group* halves[2] = {&groups[i], &groups[(i + 1) % groups.size()]};
          float x[8], y[8];
          for (int h = 0; h < 2; ++h) {
            to_sampler_units(image, mode, *halves[h], x + 4 * h, y + 4 * h);
          }
          alignas(32) float out4[16], out8[32];
          calls.read4_2d(pikta::test::read4_2d_slot(GetParam(), layout, mode), image.desc(), x, y,
                         out4);
          calls.read8_2d(pikta::test::read8_2d_slot(GetParam(), layout, mode), image.desc(), x, y,
                         out8);
          if (!nearest_none) continue;
          for (int k = 0; k < 8; ++k) {
            const std::optional<Lanes> want = nearest_clamp_none_pixel(image, mode, x, y, k);
            if (!want) continue;
            const std::string what = halves[k / 4]->what + ", mode " + std::to_string(mode) +
                                     ", " + pikta::test::layout_name(layout) + ", pixel " +
                                     std::to_string(k % 4);
            if (k < 4) {
              EXPECT_TRUE(pikta::test::same_pixel(*want, pikta::test::pixel_of(out4, 4, k, layout)))
                  << "read4 " << what;
            }
            EXPECT_TRUE(pikta::test::same_pixel(*want, pikta::test::pixel_of(out8, 8, k, layout)))
                << "read8 " << what;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, GroupGuards, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
