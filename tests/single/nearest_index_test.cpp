// Which texel the nearest and integer-coordinate reads pick: images whose
// texels hold their own coordinates, read with integer results, so that every
// case names the texel (or the border colour) it expects.  The images lie
// against a guard page, so a read past their end faults.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "tests/single/nearest_support.h"
#include "tests/support/nearest_axis_rows.h"

namespace pikta::test::nearest {
namespace {

// ---- The index rules along one axis of extent 4 -------------------------------------

// The modes of each table of nearest_axis_rows.h, in the order of its
// address modes.
const unsigned kUnnormalizedModes[] = {kNone, kClamp, kEdge};
// The position here is the column of row.index in kNormalizedAxisRows: index[3] is compared with a
// kNormRepeat read. Swapping two modes still compiles but checks each against the other's column.
const unsigned kNormalizedModes[] = {kNormNone, kNormClamp, kNormEdge, kNormRepeat, kNormMirrored};

// One axis of extent 4 of some image kind, the others held at one texel by
// the remaining coordinate lanes (whose unused lanes hold values that must be
// ignored).
struct AxisSetup {
  const char* name;
  host::ImageSpec image_spec;
  Dim dim;
  int axis;
  Lanes unnormalized;  // the other lanes, float coordinates
  Lanes normalized;
  Lanes integer;
  int at[3];  // the texel those lanes select, on the axes other than `axis`
};

// The lane of `axis` is a 0 placeholder that expect() overwrites; the other lanes must select `at`
// in all three coordinate sets. For "3D image, z", x = 2.5 and y = 1.5, normalized 2.5 / 3 and
// 0.75 (times 3 and 2), and integers 2 and 1 all name texel (2, 1). A layer lane holds the same
// number in both float sets, because layers are not scaled. The extent along `axis` must stay 4,
// which the row tables assume. A padded pitch such as 4 * 4 + 13 = 29 bytes exposes a read that
// steps rows by the width alone.
std::vector<AxisSetup> axis_setups() {
  using host::ImageKind;
  // Scaled back by 3 this lands in the middle of texel 2, so rounding in the division or the
  // multiplication cannot move it to a neighbour.
  const float two_and_half_of_3 = 2.5f / 3.0f;  // u = 2.5 on an axis of 3
  return {
      {"1D image, y = 0.5",
       {.kind = ImageKind::image1d, .width = 4},
       Dim::d2,
       0,
       floats(0, 0.5f, kNaN, kNaN),
       floats(0, 0.5f, kNaN, kNaN),
       ints(0, 0, kIntMin, kIntMin),
       {0, 0, 0}},
      {"1D image, row_pitch 0, y = 0",
       {.kind = ImageKind::image1d, .width = 4, .zero_row_pitch = true},
       Dim::d2,
       0,
       floats(0, 0, kInf, kNaN),
       floats(0, 0, kInf, kNaN),
       ints(0, 0, kIntMax, kIntMax),
       {0, 0, 0}},
      {"2D image, x, padded rows",
       {.kind = ImageKind::image2d, .width = 4, .height = 3, .row_pitch = 4 * 4 + 13},
       Dim::d2,
       0,
       floats(0, 2.5f, kNaN, kNaN),
       floats(0, two_and_half_of_3, kNaN, kNaN),
       ints(0, 2, kIntMin, kIntMax),
       {0, 2, 0}},
      {"2D image, y, padded rows",
       {.kind = ImageKind::image2d, .width = 3, .height = 4, .row_pitch = 3 * 4 + 7},
       Dim::d2,
       1,
       floats(1.5f, 0, -kInf, kNaN),
       floats(0.5f, 0, -kInf, kNaN),
       ints(1, 0, -1, -1),
       {1, 0, 0}},
      {"3D image, x",
       {.kind = ImageKind::image3d, .width = 4, .height = 3, .depth = 2},
       Dim::d3,
       0,
       floats(0, 2.5f, 1.5f, kNaN),
       floats(0, two_and_half_of_3, 0.75f, kNaN),
       ints(0, 2, 1, kIntMin),
       {0, 2, 1}},
      {"3D image, z, padded slices",
       {.kind = ImageKind::image3d,
        .width = 3,
        .height = 2,
        .depth = 4,
        .slice_pitch = 3 * 4 * 2 + 20},
       Dim::d3,
       2,
       floats(2.5f, 1.5f, 0, kNaN),
       floats(two_and_half_of_3, 0.75f, 0, kNaN),
       ints(2, 1, 0, kIntMax),
       {2, 1, 0}},
      {"1D array, x, layer 1",
       {.kind = ImageKind::array1d, .width = 4, .depth = 3},
       Dim::arr2,
       0,
       floats(0, 0.5f, 1.0f, kNaN),
       floats(0, 0.5f, 1.0f, kNaN),
       ints(0, 0, 1, kIntMin),
       {0, 0, 1}},
      {"2D array, y, layer 2",
       {.kind = ImageKind::array2d, .width = 3, .height = 4, .depth = 3, .row_pitch = 3 * 4 + 5},
       Dim::arr2,
       1,
       floats(2.5f, 0, 2.0f, kNaN),
       floats(two_and_half_of_3, 0, 2.0f, kNaN),
       ints(2, 0, 2, kIntMin),
       {2, 0, 2}},
  };
}

// The row tables know only one axis; this fixture spreads them over image kinds. check() chooses
// the setup, mode and expected index, and expect() puts the coordinate into its lane, widens the
// index to a whole texel and compares. Both the table and the mode list fix kModes, so lists of
// different lengths do not compile.
class AxisIndexTest : public SingleReadTest {
 protected:
  // Every row of a table on every axis setup, in every mode of the table,
  // with both integer results.
  template <class C, int kModes, std::size_t kRows>
  void check(const AxisRow<C, kModes> (&rows)[kRows], const unsigned (&modes)[kModes],
             char coord_type, Lanes AxisSetup::*other_lanes) {
    for (const AxisSetup& setup : axis_setups()) {
      // One image serves all rows and modes of a setup, as its texels depend on the spec alone.
      const auto image = coordinate_image(setup.image_spec);
      for (const auto& row : rows) {
        for (int k = 0; k < kModes; ++k) {
          // kExcluded marks a pair of row and mode for which the table expects nothing, so no read
          // is made. It differs from kOut, which is read and must give the border colour.
          if (row.index[k] != kExcluded)
            expect(setup, *image, modes[k], coord_type, setup.*other_lanes, row.c, row.index[k]);
        }
      }
    }
  }

  // `coord` is taken by value, so writing the tested lane leaves the lanes in `setup` untouched
  // for the next row.
  template <class C>
  void expect(const AxisSetup& setup, const host::Image& image, unsigned mode, char coord_type,
              Lanes coord, C c, int index) {
    // Copying the bits keeps -0.0, NaN and integer coordinates exactly as the table has them. C
    // must be four bytes wide, as float and int32_t are.
    std::memcpy(&coord.bits[setup.axis], &c, 4);
    int at[3] = {setup.at[0], setup.at[1], setup.at[2]};
    // With the setup "3D image, z", `at` starts as {2, 1, 0}; index 3 makes it {2, 1, 3}, and the
    // read must return 2, 1, 3, kTag. For kOut the value stored here is not used.
    at[setup.axis] = index;
    const Lanes expected = index == kOut ? kBorder : texel(at[0], at[1], at[2]);
    // Signed and unsigned results share one expectation because every byte in these images is
    // below 128: the coordinates are small and kTag is 90, so sign and zero extension agree.
    for (char result : {'i', 'u'}) {
      const ReadFunction fn{setup.dim, result, coord_type, mode};
      EXPECT_LANES(expected, read(fn, image.desc(), coord),
                   setup.name << ", " << describe(fn) << " at " << hex(coord));
    }
  }
};

TEST_P(AxisIndexTest, UnnormalizedFloatCoordinates) {
  check(kUnnormalizedAxisRows, kUnnormalizedModes, 'f', &AxisSetup::unnormalized);
}

TEST_P(AxisIndexTest, NormalizedFloatCoordinates) {
  check(kNormalizedAxisRows, kNormalizedModes, 'f', &AxisSetup::normalized);
}

// The columns of kIntegerAxisRows follow kIntegerModes from nearest_support.h, so a change to the
// order of that shared list must be made in the table too.
TEST_P(AxisIndexTest, IntegerCoordinates) {
  check(kIntegerAxisRows, kIntegerModes, 'i', &AxisSetup::integer);
}

// Each test above runs once for every entry of variants(), so one table row is checked on each of
// them.
INSTANTIATE_TEST_SUITE_P(Variants, AxisIndexTest, ::testing::ValuesIn(variants()), variant_name);

// ---- Single cases on whole images --------------------------------------------------

enum class Shape { w4h3, w1h3, w4h3d2, w5h3l4 };

host::ImageSpec spec_of(Shape shape) {
  using host::ImageKind;
  switch (shape) {
    case Shape::w4h3: return {.kind = ImageKind::image2d, .width = 4, .height = 3};
    case Shape::w1h3: return {.kind = ImageKind::image2d, .width = 1, .height = 3};
    case Shape::w4h3d2: return {.kind = ImageKind::image3d, .width = 4, .height = 3, .depth = 2};
    // For an array image, depth is the number of layers, here 4, so the last layer is 3.
    case Shape::w5h3l4: return {.kind = ImageKind::array2d, .width = 5, .height = 3, .depth = 4};
  }
  // Reached only by a value that is not an enumerator, since each Shape returns from the switch.
  return {};
}

struct Case {
  Shape shape;
  Dim dim;
  char coord_type;
  unsigned mode;
  // Holds raw lanes, built with floats() or ints(); it must match coord_type, because nothing
  // converts between the two.
  Lanes coord;
  std::optional<Lanes> expected;  // empty: the border colour
};

const std::vector<Case>& cases() {
  constexpr auto none = std::nullopt;
  // On k3d, normalized x = y = 0.5 scales to 2.0 and 1.5, hence texel (2, 1) in the normalized 3D
  // rows. On kArr, y = 0.3, or 0.1 times 3, stays in row 0.
  constexpr Shape k2d = Shape::w4h3, k3d = Shape::w4h3d2, kArr = Shape::w5h3l4;
  // Many rows sit on a seam. Repeat of -0.25 on depth 2 leaves 0.75, scaled to 1.5, texel 1;
  // mirroring 1.25 gives the same 0.75. Repeat of -1e-10 has a fraction that rounds to 1.0, which
  // must wrap to texel 0 rather than stop at the last one. Mirrored 3.0 folds to 1.0 and is held
  // at the last texel, while 2.0 folds to 0. The list is static, so it is built on the first call
  // and the returned reference stays valid.
  static const std::vector<Case> all = {
      // 2D: y follows the rules of x; integer clamp_edge on an axis of one texel.
      {k2d, Dim::d2, 'f', kClamp, floats(2.5f, 3.0f), none},
      {k2d, Dim::d2, 'f', kClamp, floats(2.5f, 2.9999998f), texel(2, 2)},
      {k2d, Dim::d2, 'i', kEdge, ints(-5, 7), texel(0, 2)},
      {k2d, Dim::d2, 'f', kClamp, floats(1.5f, 1.5f, kNaN, kNaN), texel(1, 1)},
      {k2d, Dim::d2, 'f', kNormRepeat, floats(2147483520.0f, 0.0f), texel(0, 0)},
      {Shape::w1h3, Dim::d2, 'i', kEdge, ints(kIntMin, 1), texel(0, 1)},
      {Shape::w1h3, Dim::d2, 'i', kEdge, ints(-1, 2), texel(0, 2)},
      {Shape::w1h3, Dim::d2, 'i', kEdge, ints(1, 0), texel(0, 0)},
      {Shape::w1h3, Dim::d2, 'i', kEdge, ints(kIntMax, -7), texel(0, 0)},
      // 3D: z is bounded, scaled, wrapped and mirrored like x and y.
      {k3d, Dim::d3, 'f', kClamp, floats(1.5f, 1.5f, 2.0f), none},
      {k3d, Dim::d3, 'f', kClamp, floats(1.5f, 1.5f, 1.9999999f), texel(1, 1, 1)},
      {k3d, Dim::d3, 'f', kClamp, floats(1.5f, 1.5f, -0.0f), texel(1, 1, 0)},
      {k3d, Dim::d3, 'f', kClamp, floats(1.5f, 1.5f, kNaN), none},
      {k3d, Dim::d3, 'f', kClamp, floats(1.5f, 1.5f, 0.5f, kNaN), texel(1, 1, 0)},
      {k3d, Dim::d3, 'f', kNormEdge, floats(0.5f, 0.5f, kNaN), texel(2, 1, 1)},
      {k3d, Dim::d3, 'f', kNormEdge, floats(0.5f, 0.5f, -kInf), texel(2, 1, 0)},
      {k3d, Dim::d3, 'f', kNormNone, floats(0.5f, 0.5f, 1.0f), texel(2, 1, 1)},
      {k3d, Dim::d3, 'f', kNormNone, floats(0.5f, 0.5f, kNaN), texel(2, 1, 1)},
      {k3d, Dim::d3, 'f', kNormRepeat, floats(0.5f, 0.5f, -0.25f), texel(2, 1, 1)},
      {k3d, Dim::d3, 'f', kNormRepeat, floats(0.5f, 0.5f, -1e-10f), texel(2, 1, 0)},
      {k3d, Dim::d3, 'f', kNormMirrored, floats(0.5f, 0.5f, 1.25f), texel(2, 1, 1)},
      {k3d, Dim::d3, 'f', kNormMirrored, floats(0.5f, 0.5f, 3.0f), texel(2, 1, 1)},
      {k3d, Dim::d3, 'i', kClamp, ints(0, 0, 2), none},
      {k3d, Dim::d3, 'i', kClamp, ints(0, 0, -1), none},
      {k3d, Dim::d3, 'i', kClamp, ints(3, 2, 1, kIntMin), texel(3, 2, 1)},
      {k3d, Dim::d3, 'i', kEdge, ints(9, -3, 5), texel(3, 0, 1)},
      // Arrays at integer coordinates: the layer never gives the border colour.
      {kArr, Dim::arr2, 'i', kClamp, ints(2, 1, 7), texel(2, 1, 3)},
      {kArr, Dim::arr2, 'i', kClamp, ints(5, 1, 0), none},
      {kArr, Dim::arr2, 'i', kClamp, ints(-1, 0, 0), none},
      {kArr, Dim::arr2, 'i', kClamp, ints(0, 3, 0), none},
      {kArr, Dim::arr2, 'i', kEdge, ints(kIntMax, 1, 0), texel(4, 1, 0)},
      {kArr, Dim::arr2, 'i', kEdge, ints(kIntMin, kIntMax, 9), texel(0, 2, 3)},
      {kArr, Dim::arr2, 'i', kEdge, ints(1, 1, kIntMin), texel(1, 1, 0)},
      {kArr, Dim::arr2, 'i', kEdge, ints(1, 1, kIntMax), texel(1, 1, 3)},
      {kArr, Dim::arr2, 'i', kNone, ints(1, 1, -1), texel(1, 1, 0)},
      {kArr, Dim::arr2, 'i', kNone, ints(1, 1, 9), texel(1, 1, 3)},
      {kArr, Dim::arr2, 'i', kNone, ints(4, 2, kIntMax), texel(4, 2, 3)},
      // Arrays at float coordinates: columns by the 2D rules, layer 1.
      {kArr, Dim::arr2, 'f', kNone, floats(kNaN, 0.3f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormNone, floats(1.0f, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNone, floats(-0.5f, 0.3f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormEdge, floats(1.0f, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormEdge, floats(kNaN, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormEdge, floats(-kInf, 0.1f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kEdge, floats(5.0f, 0.3f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kClamp, floats(-0.0f, 0.3f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kClamp, floats(4.99f, 0.3f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kClamp, floats(-1e-10f, 0.3f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kClamp, floats(5.0f, 0.3f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kClamp, floats(kNaN, 0.3f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kClamp, floats(kInf, 0.3f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kClamp, floats(-kInf, 0.3f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kClamp, floats(0.3f, kNaN, 1.0f), none},
      {kArr, Dim::arr2, 'f', kNormClamp, floats(1.0f, 0.1f, 1.0f), none},
      {kArr, Dim::arr2, 'f', kNormRepeat, floats(-1e-10f, 0.1f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormRepeat, floats(1.0f, 0.1f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormRepeat, floats(0.99999994f, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormRepeat, floats(1.2f, 0.1f, 1.0f), texel(1, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormMirrored, floats(1.0f, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormMirrored, floats(2.0f, 0.1f, 1.0f), texel(0, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormMirrored, floats(3.0f, 0.1f, 1.0f), texel(4, 0, 1)},
      {kArr, Dim::arr2, 'f', kNormMirrored, floats(-0.1f, 0.1f, 1.0f), texel(0, 0, 1)},
  };
  return all;
}

// Adds nothing to its base; it gives the tests below a common suite name, so that one
// instantiation covers them all.
class CaseTest : public SingleReadTest {};

TEST_P(CaseTest, EveryCaseReadsItsTexel) {
  std::map<Shape, std::unique_ptr<host::Image>> images;
  for (const Case& c : cases()) {
    // For a shape not met before, operator[] inserts a null pointer, which the next line fills
    // through this reference. Later cases of that shape reuse the image.
    auto& image = images[c.shape];
    if (!image) image = coordinate_image(spec_of(c.shape));
    // An empty `expected` becomes the border colour here, so a case can tell "outside" from texel
    // (0, 0, 0).
    const Lanes expected = c.expected.value_or(kBorder);
    for (char result : {'i', 'u'}) {
      const ReadFunction fn{c.dim, result, c.coord_type, c.mode};
      EXPECT_LANES(expected, read(fn, image->desc(), c.coord),
                   describe(fn) << " at " << hex(c.coord));
    }
  }
}

// ---- The layer rule --------------------------------------------------------------------

struct LayerRow {
  float z;
  // The nearest layer with ties going to the even one, then held within 0 to 3: 0.5 gives 0, 1.5
  // and 2.5 both give 2, and 3.5 rounds to 4 and is held at 3. NaN gives the last layer.
  int layer;
};

// On 4 layers.
const LayerRow kLayerRows[] = {
    {0.5f, 0},  {0.50000006f, 1}, {1.5f, 2},       {2.5f, 2},          {3.0f, 3},
    {3.5f, 3},  {3.4999998f, 3},  {-0.3f, 0},      {-0.5f, 0},         {-0.6f, 0},
    {-0.0f, 0}, {-7.0f, 0},       {1e10f, 3},      {-1e10f, 0},        {kNaN, 3},
    {kInf, 3},  {-kInf, 0},       {8388607.5f, 3}, {2147483648.0f, 3}, {-2147483648.0f, 0},
};

// Every float-coordinate member applies the layer rule, whatever its address
// mode, and never scales z by the layer count.
TEST_P(CaseTest, LayerRuleInEveryFloatMember) {
  const auto image = coordinate_image(spec_of(Shape::w5h3l4));
  for (unsigned mode : kFloatModes) {
    // Bit 3 is set in the modes from kNormNone (8) to kNormMirrored (12) and clear in 0 to 2. It
    // selects x and y only: 0.06 times 5 and 0.1 times 3 are the 0.3 of the unnormalized reads.
    const bool normalized = mode & 8;
    // row.z goes unchanged to normalized modes as well. Were it scaled by the 4 layers, z = 0.5
    // would become 2.0 and name layer 2 instead of 0.
    for (const LayerRow& row : kLayerRows) {
      // Texel (0, 0) in every mode: u = 0.3 on both axes.
      const Lanes coord =
          normalized ? floats(0.06f, 0.1f, row.z, kNaN) : floats(0.3f, 0.3f, row.z, kNaN);
      for (char result : {'i', 'u'}) {
        const ReadFunction fn{Dim::arr2, result, 'f', mode};
        EXPECT_LANES(texel(0, 0, row.layer), read(fn, image->desc(), coord),
                     describe(fn) << " at z = " << row.z);
      }
    }
  }
}

// The integer-coordinate clamp_none members bound the layer by max_coord alone:
// they read neither size nor the layer rule's constants.
TEST_P(CaseTest, IntegerClampNoneLayerIgnoresSize) {
  const auto image = coordinate_image(spec_of(Shape::w5h3l4));
  ImageDescriptor* desc = image->mutable_desc();
  // Only the layer's extent is spoilt; max_coord[2] stays 3 and must be what bounds z. The image
  // belongs to this test, so the change reaches no other.
  desc->size[2] = kNaN;
  const struct {
    std::int32_t z;
    int layer;
  } rows[] = {{-1, 0}, {2, 2}, {9, 3}, {kIntMin, 0}, {kIntMax, 3}};
  for (const auto& row : rows) {
    // x = 3 and y = 2 lie inside the 5 by 3 layer, as clamp_none requires of the caller on those
    // axes. Only z leaves its range: -1 must read layer 0, and 9 must read layer 3.
    EXPECT_LANES(texel(3, 2, row.layer),
                 read({Dim::arr2, 'i', 'i', kNone}, image->desc(), ints(3, 2, row.z)),
                 "z = " << row.z);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, CaseTest, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::nearest
