// The four-pixel reads of 3D images on pixels that are not 4-byte aligned, on
// odd row and slice pitches and on pitches of 2^31 bytes and more: every slot
// against the model in both layouts.  Every row of every slice ends right
// before or starts right after a PROT_NONE page, to within the 1-3 bytes that
// the alignment leaves, so a load of one texel beyond any row faults; the
// groups put lanes at both ends of the rows, on every row and slice, and, for
// clamp and clamp_edge, one texel (or half a texel) beyond the image.
#include <string>
#include <vector>

#include "tests/batch3d/read4_3d.h"
#include "tests/support/guard_pages.h"

namespace pikta::test::batch3d {
namespace {

struct Group {
  std::string what;
  Coords c;
  bool beyond;  // reaches outside the image: clamp and clamp_edge only
};

struct Position {
  float v;
  bool beyond;
};

// Centres of every texel along an axis of `n`, between every two, and within
// half a texel of both edges.
std::vector<Position> positions(int n) {
  std::vector<Position> p;
  for (int i = 0; i < n; ++i) {
    p.push_back({i + 0.5f, false});
    if (i + 1 < n) p.push_back({i + 0.8f, false});
  }
  p.push_back({0.2f, true});
  p.push_back({n - 0.2f, true});
  return p;
}

// Four lanes along x against one end of the row, on every row and slice.
std::vector<Group> edge_groups(int w, int h, int d) {
  struct Shape {
    const char* what;
    float first;
    bool beyond;
  };
  const float fw = static_cast<float>(w);
  const Shape shapes[] = {
      {"centres to the row end", fw - 3.5f, false},
      {"centres from the row start", 0.5f, false},
      {"between centres to the row end", fw - 4.2f, false},
      {"between centres from the row start", 0.8f, false},
      {"one past the row end", fw - 2.5f, true},
      {"one before the row start", -0.5f, true},
      {"half a texel past the row end", fw - 3.2f, true},
      {"half a texel before the row start", 0.3f, true},
  };
  std::vector<Group> groups;
  for (const Position& z : positions(d))
    for (const Position& y : positions(h))
      for (const Shape& s : shapes) {
        Group g{std::string(s.what) + " at y " + std::to_string(y.v) + " z " + std::to_string(z.v),
                {},
                s.beyond || y.beyond || z.beyond};
        for (int k = 0; k < 4; ++k) {
          g.c.x[k] = s.first + k;
          g.c.y[k] = y.v;
          g.c.z[k] = z.v;
        }
        groups.push_back(g);
      }
  // Lanes in four different rows and slices.
  groups.push_back({"scattered",
                    {{fw - 0.5f, 0.5f, fw - 1.3f, 1.7f},
                     {0.5f, h - 0.5f, h - 1.3f, 0.9f},
                     {d - 0.5f, 0.5f, 0.9f, d - 1.3f}},
                    false});
  return groups;
}

struct Placement {
  const char* what;
  int width, height, depth;
  Guard guard;  // a row mode
  std::size_t row_pitch, slice_pitch, data_offset;
};

class Read4Layout : public Read4Test {
 protected:
  void check(const Placement& p) {
    Image image(ImageSpec{.kind = ImageKind::image3d,
                          .width = p.width,
                          .height = p.height,
                          .depth = p.depth,
                          .row_pitch = p.row_pitch,
                          .slice_pitch = p.slice_pitch,
                          .guard = p.guard,
                          .data_offset = p.data_offset});
    image.fill([](int x, int y, int z, int c) {
      return (x * 29 + y * 71 + z * 43 + c * 113) % 255 - 127;
    });
    if (p.row_pitch) ASSERT_EQ(static_cast<std::size_t>(image.desc()->row_pitch), p.row_pitch);
    if (p.slice_pitch)
      ASSERT_EQ(static_cast<std::size_t>(image.desc()->slice_pitch), p.slice_pitch);
    for (int z = 0; z < p.depth; ++z)
      for (int y = 0; y < p.height; ++y)
        ASSERT_LT(gap_to_page(image, y, z, p.guard == Guard::rows_at_page_end), 4u)
            << p.what << ": row " << y << " of slice " << z << " is not at its guard page";
    const std::vector<Group> groups = edge_groups(p.width, p.height, p.depth);
    for (unsigned mode : kFloatSamplers) {
      const bool edge_like = address(mode) == 1 || address(mode) == 2;
      for (const Group& g : groups) {
        if (g.beyond && !edge_like) continue;
        Coords c = g.c;
        if (normalized(mode)) {
          for (int k = 0; k < 4; ++k) {
            c.x[k] /= static_cast<float>(p.width);
            c.y[k] /= static_cast<float>(p.height);
            c.z[k] /= static_cast<float>(p.depth);
          }
        }
        expect_model(mode, image.desc(), c, std::string(p.what) + ", " + g.what);
        if (HasFailure()) return;
      }
    }
  }
};

TEST_P(Read4Layout, UnalignedPixelsAndOddPitchesAtGuardPages) {
  const std::size_t page = page_size();
  const Placement placements[] = {
      {"rows end 1 byte before a guard page", 8, 2, 2, Guard::rows_at_page_end, 0, 0, 1},
      {"rows end 3 bytes before a guard page", 8, 2, 2, Guard::rows_at_page_end, 0, 0, 3},
      {"rows start 2 bytes after a guard page", 8, 2, 2, Guard::rows_at_page_start, 0, 0, 2},
      // Row (y, z) y + z bytes before, or after, its guard page.
      {"pitches 3 and 6 pages - 1, rows at page ends", 8, 2, 2, Guard::rows_at_page_end,
       3 * page - 1, 6 * page - 1, 0},
      {"pitches 3 and 6 pages + 1, rows at page starts", 8, 2, 2, Guard::rows_at_page_start,
       3 * page + 1, 6 * page + 1, 0},
      // Row pitch a page multiple, slice z z bytes before its guard pages.
      {"slice pitch 4 pages - 1", 8, 2, 4, Guard::rows_at_page_end, 2 * page, 4 * page - 1, 0},
  };
  for (const Placement& p : placements) check(p);
}

// Pitches whose low 32 bits are negative as signed numbers; only the pages of
// the rows are mapped.
TEST_P(Read4Layout, PitchesOf2To31BytesAndMore) {
#if defined(__i386__)
  GTEST_SKIP() << "32-bit x86: slices 2^31 bytes apart, three or four rows, do not fit in the "
                  "address space";
#else
  const std::size_t page = page_size();
  const std::size_t two_to_31 = std::size_t{1} << 31;
  const std::size_t two_to_32 = std::size_t{1} << 32;
  const Placement placements[] = {
      {"row pitch 2^31 + page, slice pitch 2^32 - page", 8, 2, 2, Guard::rows_at_page_end,
       two_to_31 + page, two_to_32 - page, 0},
      {"slice pitch 2^31 + page - 1, slice z z bytes before its guard pages", 8, 2, 3,
       Guard::rows_at_page_end, 0, two_to_31 + page - 1, 0},
      {"slice pitch 2^31 + 1, slice z z bytes after its guard pages", 8, 2, 3,
       Guard::rows_at_page_start, 0, two_to_31 + 1, 0},
  };
  for (const Placement& p : placements) check(p);
#endif
}

INSTANTIATE_TEST_SUITE_P(Variants, Read4Layout, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::batch3d
