// The linear reads of array images on the cases their rules single out: the
// layer rule, bilinear filtering within one layer, the 1D-array clamp reads
// (row 0 whatever lane 1 holds), the border, NaN and the repeat seam.
#include <vector>

#include "tests/single/linear_checks.h"

namespace pikta::test::linear {
namespace {

// Checks linear reads of array images, where x and y are filtered but the layer is selected whole.
// The fixture holds a 2D array and a 1D array, and each read has to be paired with the image of
// its kind. Most tests build a table of cases and hand it to check() with one image; the tests of
// ignored lanes and of symmetry compare two reads instead. The fill pattern advances by 3 places
// per layer, so a read from the wrong layer returns other bytes.
class LinearArray : public LinearRead {
 protected:
  // 3 x 2 texels in 4 layers: s = (3, 2, 4), max_coord = (2, 1, 3).
  Image image{image_spec(ImageKind::array2d, 3, 2, 4)};
  // 4 texels in 4 layers.
  Image line{image_spec(ImageKind::array1d, 4, 1, 4)};
  LinearArray() {
    image.fill(pattern);
    line.fill(pattern);
  }
};

// The layer is lane 2 rounded half to even and bounded to [0, L - 1], never
// scaled by normalized coordinates and never the border colour.
TEST_P(LinearArray, LayerRule) {
  // Each pair is a lane 2 value and the layer it must select. Ties go to the even layer, so 0.5
  // gives 0 while 1.5 and 2.5 both give 2; 3.5 rounds to 4 and is bounded to 3. 0.50000006f is the
  // next float above 0.5 and already rounds to 1. NaN selects the last layer, and 1e10 and -3e9
  // must be bounded although they fit no 32-bit integer.
  const std::pair<float, int> layers[] = {
      {0.5f, 0},  {0.50000006f, 1}, {1.5f, 2}, {2.5f, 2},  {3.5f, 3}, {-0.0f, 0}, {-0.6f, 0},
      {1e10f, 3}, {kNaN, 3},        {kInf, 3}, {-kInf, 0}, {3.0f, 3}, {0.75f, 1}, {-3e9f, 0},
  };
  std::vector<Case> cases;
  for (const auto& [z, k] : layers) {
    // x and y lie on texel centres in all five cases, so the layer alone decides the result. The
    // normalized ones scale to them, as 0.5 x 3 = 1.5 and 0.25 x 2 = 0.5, while z is passed
    // unscaled.
    cases.push_back({"unnormalized", Dim::arr2, kClamp, floats(0.5f, 1.5f, z), at(0, 1, k)});
    cases.push_back({"normalized", Dim::arr2, kNormEdge, floats(0.5f, 0.25f, z), at(1, 0, k)});
    cases.push_back({"repeat", Dim::arr2, kRepeat, floats(0.5f, 0.25f, z), at(1, 0, k)});
    cases.push_back({"1D array", Dim::arr1, kClamp, floats(2.5f, 0.5f, z), at(2, 0, k)});
    cases.push_back(
        {"1D array, normalized", Dim::arr1, kNormClamp, floats(0.625f, 0.5f, z), at(2, 0, k)});
  }
  // check() takes one image for a whole table, and this table mixes two kinds, so each case is run
  // as a table of its own.
  for (const Case& c : cases) {
    const Image& target = c.dim == Dim::arr1 ? line : image;
    check(GetParam(), target, {c});
  }
}

TEST_P(LinearArray, FiltersWithinTheLayer) {
  // A fractional z never blends layers: 2.4 reads layer 2 alone. In the bilinear case x = 2.25
  // gives t = 1.75, columns 1 and 2 with weight 0.75, and y = 1.0 gives t = 0.5, both rows
  // equally.
  check(GetParam(), image,
        {
            {"centre, z = 2.0", Dim::arr2, kNone, floats(0.5f, 0.5f, 2.0f), at(0, 0, 2)},
            {"centre, z = 1.5", Dim::arr2, kNone, floats(0.5f, 0.5f, 1.5f), at(0, 0, 2)},
            {"half way along x", Dim::arr2, kNone, floats(1.0f, 0.5f, 2.4f),
             mix(at(0, 0, 2), at(1, 0, 2), 0.5f)},
            {"x at a centre, along y", Dim::arr2, kNormNone, floats(0.5f, 0.625f, 3.0f),
             mix(at(1, 0, 3), at(1, 1, 3), 0.75f)},
            {"bilinear, clamp fast path", Dim::arr2, kClamp, floats(2.25f, 1.0f, 1.0f),
             mix(mix(at(1, 0, 1), at(2, 0, 1), 0.75f), mix(at(1, 1, 1), at(2, 1, 1), 0.75f), 0.5f)},
        });
}

TEST_P(LinearArray, ClampBorder) {
  // x is interpolated before y, which settles the NaN cases: rows outside the image hide a NaN x,
  // but a NaN y still spoils rows that an infinite x has turned to zero. The layer has no border,
  // so a NaN there picks a layer like any other value.
  std::vector<Case> cases = {
      {"x = 0", Dim::arr2, kClamp, floats(0.0f, 0.5f, 1.0f), mix(zero(), at(0, 0, 1), 0.5f)},
      {"x = s", Dim::arr2, kClamp, floats(3.0f, 0.5f, 1.0f), mix(at(2, 0, 1), zero(), 0.5f)},
      {"y = s", Dim::arr2, kNormClamp, floats(0.5f, 1.0f, 2.0f), mix(at(1, 1, 2), zero(), 0.5f)},
      {"NaN x", Dim::arr2, kClamp, floats(kNaN, 0.5f, 1.0f), nan()},
      {"NaN x, rows outside", Dim::arr2, kClamp, floats(kNaN, -5.0f, 1.0f), zero()},
      {"NaN x, y infinite", Dim::arr2, kClamp, floats(kNaN, kInf, 1.0f), zero()},
      {"NaN y", Dim::arr2, kClamp, floats(0.5f, kNaN, 1.0f), nan()},
      {"NaN y, x infinite", Dim::arr2, kClamp, floats(kInf, kNaN, 1.0f), nan()},
      {"NaN layer: the last layer", Dim::arr2, kClamp, floats(0.5f, 0.5f, kNaN), at(0, 0, 3)},
  };
  for (float far : {kInf, -kInf, 3e9f, -3e9f, 1e20f}) {
    cases.push_back({"x far", Dim::arr2, kClamp, floats(far, 0.5f, 2.0f), zero()});
    cases.push_back({"y far", Dim::arr2, kNormClamp, floats(0.5f, far, 2.0f), zero()});
  }
  check(GetParam(), image, cases);
  // check() would accept any NaN, so the payloads are compared directly. With both coordinates NaN
  // the result carries y, the axis interpolated last, including its sign: 0xFFCABCDE.
  const NaNPayload x = signalling_nan(0x000777);
  const NaNPayload y = signalling_nan(0x0ABCDE, true);
  EXPECT_LANES(x.result, read(Dim::arr2, kClamp, image.desc(), floats(x.coordinate, 0.5f, 1.0f)),
               "x");
  EXPECT_LANES(y.result,
               read(Dim::arr2, kClamp, image.desc(), floats(x.coordinate, y.coordinate, 1.0f)),
               "both");
}

TEST_P(LinearArray, EdgeRepeatAndMirror) {
  std::vector<Case> cases;
  // 2.75 gives t = 2.25, which would blend column 2 with a column 3 that does not exist; the bound
  // leaves column 2 alone.
  for (float c : {kNaN, kInf, 3.0f, 2.75f}) {
    cases.push_back({"last column", Dim::arr2, kEdge, floats(c, 1.5f, 2.0f), at(2, 1, 2)});
  }
  for (float c : {1.0f, kNaN, kInf}) {
    cases.push_back(
        {"normalized last column", Dim::arr2, kNormEdge, floats(c, 0.25f, 2.0f), at(2, 0, 2)});
  }
  for (float c : {-kInf, -0.0f, 0.0f, 0.4f}) {
    cases.push_back({"first column", Dim::arr2, kEdge, floats(c, 1.5f, 2.0f), at(0, 1, 2)});
  }
  // 0, -0 and 1 all have fraction 0 and so t = -0.5, while the fraction of -1e-10 rounds to 1.0
  // and gives t = 2.5. Both pairs wrap to columns 2 and 0 in that order, with weight 0.5.
  for (float c : {0.0f, -0.0f, 1.0f, -1e-10f}) {
    cases.push_back({"repeat seam", Dim::arr2, kRepeat, floats(c, 0.75f, 3.0f),
                     mix(at(2, 1, 3), at(0, 1, 3), 0.5f)});
  }
  cases.push_back({"mirrored 1.0", Dim::arr2, kMirrored, floats(1.0f, 0.25f, 0.0f), at(2, 0, 0)});
  check(GetParam(), image, cases);
  for (float c : {0.1f, 0.45f, 1.3f}) {
    EXPECT_LANES(read(Dim::arr2, kMirrored, image.desc(), floats(c, 0.3f, 1.0f)),
                 read(Dim::arr2, kMirrored, image.desc(), floats(-c, -0.3f, 1.0f)), "-c " << c);
  }
  for (float c : {1.1f, 1.45f, 1.3f}) {  // 2 - c is exact here
    EXPECT_LANES(read(Dim::arr2, kMirrored, image.desc(), floats(0.6f, c, 1.0f)),
                 read(Dim::arr2, kMirrored, image.desc(), floats(0.6f, 2.0f - c, 1.0f)),
                 "2 - c " << c);
  }
}

TEST_P(LinearArray, OneDimensionalArrayClampReads) {
  std::vector<Case> cases = {
      {"centre", Dim::arr1, kClamp, floats(0.5f, 0.5f, 1.0f), at(0, 0, 1)},
      {"x = 0", Dim::arr1, kClamp, floats(0.0f, 0.5f, 1.0f), mix(zero(), at(0, 0, 1), 0.5f)},
      {"x = s", Dim::arr1, kClamp, floats(4.0f, 0.5f, 2.0f), mix(at(3, 0, 2), zero(), 0.5f)},
      {"x = 1.75", Dim::arr1, kClamp, floats(1.75f, 0.5f, 3.0f),
       mix(at(1, 0, 3), at(2, 0, 3), 0.25f)},
      {"normalized x = 0", Dim::arr1, kNormClamp, floats(0.0f, 0.5f, 1.0f),
       mix(zero(), at(0, 0, 1), 0.5f)},
  };
  // NaN is in this list because the 1D-array clamp read returns the border for a NaN x, whereas
  // the 2D-array clamp read returns NaN. The finite values remain outside when the normalized mode
  // multiplies them by 4.
  for (float x : {-0.5f, 4.5f, kNaN, kInf, -kInf, 3e9f, -3e9f}) {
    cases.push_back({"both outside", Dim::arr1, kClamp, floats(x, 0.5f, 1.0f), zero()});
    cases.push_back(
        {"both outside, normalized", Dim::arr1, kNormClamp, floats(x, 0.5f, 1.0f), zero()});
  }
  check(GetParam(), line, cases);

  // With a width of 1, either neighbour of texel 0 is border: x = 0.25 gives t = -0.25 and weight
  // 0.75 for the texel, x = 0.75 gives the border 0.25.
  Image single(image_spec(ImageKind::array1d, 1, 1, 2));
  single.fill(pattern);
  check(GetParam(), single,
        {
            {"width 1, x = 0.25", Dim::arr1, kClamp, floats(0.25f, 0.5f, 1.0f),
             mix(zero(), at(0, 0, 1), 0.75f)},
            {"width 1, x = 0.75", Dim::arr1, kClamp, floats(0.75f, 0.5f, 1.0f),
             mix(at(0, 0, 1), zero(), 0.25f)},
            {"width 1, x = 0.5", Dim::arr1, kClamp, floats(0.5f, 0.5f, 1.0f), at(0, 0, 1)},
        });
}

// The 1D-array clamp reads take row 0 whatever lane 1 holds and whatever
// row_pitch is.
TEST_P(LinearArray, OneDimensionalArrayReadsIgnoreLaneOne) {
  ImageDescriptor far_rows = *line.desc();
  // With rows 2^31 bytes apart, a lane 1 value that reached the address would move the read far
  // from the texels of row 0.
  far_rows.row_pitch = std::int64_t{1} << 31;
  for (unsigned mode : {kClamp, kNormClamp}) {
    for (float x : {0.5f, 0.3f, 0.0f, 1.0f, 2.2f, 4.0f}) {
      // Dividing by 4 only changes the exponent, so the normalized read scales back to exactly x.
      const float u = normalized(mode) ? x / 4.0f : x;
      const Lanes expected = read(Dim::arr1, mode, line.desc(), floats(u, 0.5f, 2.0f));
      // As a 2D row coordinate, 0.0 would blend in half the border and the others would give
      // border or NaN, so any use of lane 1 shows in the result.
      for (float y : {0.0f, kNaN, kInf, -kInf, -7.0f, 1e9f}) {
        EXPECT_LANES(expected, read(Dim::arr1, mode, &far_rows, floats(u, y, 2.0f, kNaN)),
                     "mode " << mode << ", x " << u << ", y " << y);
      }
    }
  }
}

// A 1D-array image read through the 2D-array reads gives the same value with
// lane 1 = 0.5 as with lane 1 = 0 and a row_pitch of 0.
TEST_P(LinearArray, BothOneDimensionalConventionsAgree) {
  ImageDescriptor zero_pitch = *line.desc();
  // With a pitch of 0 every row index addresses row 0. Lane 1 = 0 gives t = -0.5 and a weight of
  // 0.5, but both rows hold the same value p, and p + 0.5 (p - p) is p exactly.
  zero_pitch.row_pitch = 0;
  // The two clamp modes are left out because there lane 1 = 0 puts half the weight on the border,
  // so the two conventions differ.
  for (unsigned mode : {kNone, kEdge, kNormNone, kNormEdge, kRepeat, kMirrored}) {
    for (float x : {0.5f, 1.25f, 2.0f, 3.5f}) {
      const float u = normalized(mode) ? x / 4.0f : x;
      EXPECT_LANES(read(Dim::arr2, mode, line.desc(), floats(u, 0.5f, 1.0f)),
                   read(Dim::arr2, mode, &zero_pitch, floats(u, 0.0f, 1.0f)),
                   "mode " << mode << ", x " << u);
    }
  }
}

// Lane 3 of the coordinate, lane 3 of size and max_coord, and max_coord lane
// 2 (the layer bound comes from size) decide nothing.
TEST_P(LinearArray, UnusedLanesAreIgnored) {
  ImageDescriptor noisy = *image.desc();
  noisy.size[3] = kNaN;
  // A read that took its layer bound from here would fall back to layer 0, while the coordinates
  // below ask for layers 2 and 3.
  noisy.max_coord[2] = 0;
  noisy.max_coord[3] = -9;
  for (unsigned mode : kLinearModes) {
    const Lanes coord = normalized(mode) ? floats(0.5f, 0.625f, 2.0f) : floats(1.25f, 1.5f, 3.0f);
    Lanes noisy_coord = coord;
    noisy_coord.bits[3] = bits(-kInf);
    EXPECT_LANES(read(Dim::arr2, mode, image.desc(), coord),
                 read(Dim::arr2, mode, &noisy, noisy_coord), "mode " << mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, LinearArray, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::linear
