// The trilinear reads of 3D images on the cases their rules single out: the
// order of interpolation, texel centres, exact edges, axes of one texel, the
// repeat seam, infinities and NaN.
#include <vector>

#include "tests/single/linear_checks.h"

namespace pikta::test::linear {
namespace {

// Checks trilinear reads of small 3D images against values built up texel by texel, for the
// variant that GetParam() names. Tables of cases go to check(), which works out each expected
// value from the image it is given, reads that image and accepts a NaN of any payload. Tests that
// need exact NaN bits, or that compare two reads, call read() and EXPECT_LANES directly.
// Throughout, an unnormalized coordinate u becomes t = u - 0.5, whose floor picks the first texel
// of a pair and whose fraction is the weight of the second.
class Linear3d : public LinearRead {
 protected:
  // 4 x 3 x 2 texels: s = (4, 3, 2), max_coord = (3, 2, 1).
  Image image{image_spec(ImageKind::image3d, 4, 3, 2)};
  Linear3d() { image.fill(pattern); }
};

// Along x first, then y, then z: either other order rounds differently
// (0.368629426 instead of 0x3EBCBCFE).
TEST_P(Linear3d, WorkedExampleOfTheInterpolationOrder) {
  // All eight texels lie inside the cube, so border and clamping play no part and six modes must
  // agree to the bit. The weights are 0.44, 0.28 and 0.32. In byte units, x gives 40.24 and 35.56
  // in slice 0, which y blends to 38.93; slice 1 comes to 63.57, and z ends at 46.82, or about
  // 0.3686 after division by 127.
  Image cube(image_spec(ImageKind::image3d, 2, 2, 2));
  const int red[2][2][2] = {{{64, 10}, {69, -7}}, {{107, 92}, {-76, 26}}};  // [z][y][x]
  cube.fill([&](int x, int y, int z, int c) { return c == 0 ? red[z][y][x] : 0; });
  const Lanes expected = {{0x3EBCBCFEu, 0, 0, 0}};
  for (unsigned mode : {kNone, kClamp, kEdge}) {
    EXPECT_LANES(expected, read(Dim::d3, mode, cube.desc(), floats(0.94f, 0.78f, 0.82f)),
                 "mode " << mode);
  }
  // Doubling a float is exact, so 0.47f times the extent of 2 is the very float 0.94f, and the
  // same holds for y and z.
  for (unsigned mode : {kNormNone, kNormClamp, kNormEdge}) {
    EXPECT_LANES(expected, read(Dim::d3, mode, cube.desc(), floats(0.47f, 0.39f, 0.41f)),
                 "mode " << mode);
  }
}

TEST_P(Linear3d, TexelCentresAndInteriorWeights) {
  // s0 and s1 are the bilinear results of slices 0 and 1 at x = 1.25, y = 1.75: t = 0.75 takes
  // columns 0 and 1 with weight 0.75, and t = 1.25 takes rows 1 and 2 with weight 0.25.
  const Expect s0 =
      mix(mix(at(0, 1, 0), at(1, 1, 0), 0.75f), mix(at(0, 2, 0), at(1, 2, 0), 0.75f), 0.25f);
  const Expect s1 =
      mix(mix(at(0, 1, 1), at(1, 1, 1), 0.75f), mix(at(0, 2, 1), at(1, 2, 1), 0.75f), 0.25f);
  check(
      GetParam(), image,
      {
          {"centre of (0, 0, 0)", Dim::d3, kClamp, floats(0.5f, 0.5f, 0.5f), at(0, 0, 0)},
          {"centre of (2, 1, 1)", Dim::d3, kNone, floats(2.5f, 1.5f, 1.5f), at(2, 1, 1)},
          {"centre of (3, 2, 1)", Dim::d3, kEdge, floats(3.5f, 2.5f, 1.5f), at(3, 2, 1)},
          {"along z only", Dim::d3, kNone, floats(0.5f, 0.5f, 1.0f),
           mix(at(0, 0, 0), at(0, 0, 1), 0.5f)},
          {"along y and z", Dim::d3, kClamp, floats(3.5f, 1.0f, 1.25f),
           mix(mix(at(3, 0, 0), at(3, 1, 0), 0.5f), mix(at(3, 0, 1), at(3, 1, 1), 0.5f), 0.75f)},
          {"along x and z", Dim::d3, kEdge, floats(2.25f, 2.5f, 0.75f),
           mix(mix(at(1, 2, 0), at(2, 2, 0), 0.75f), mix(at(1, 2, 1), at(2, 2, 1), 0.75f), 0.25f)},
          {"all eight texels", Dim::d3, kNone, floats(1.25f, 1.75f, 1.25f), mix(s0, s1, 0.75f)},
          {"normalized, all eight", Dim::d3, kNormNone, floats(0.3125f, 0.583333313f, 0.625f),
           [](const Image& i) {
             // y: 0.583333313 x 3 rounds to 1.74999988, a weight of 0.249999881.
             const float wy = (0.583333313f * 3.0f - 0.5f) - 1.0f;
             // x = 0.3125 x 4 and z = 0.625 x 2 are both exactly 1.25, so their weights stay 0.75;
             // only y carries a rounding error into the result.
             const Lanes r = lerp(lerp(texel(i, 0, 1, 0), texel(i, 1, 1, 0), 0.75f),
                                  lerp(texel(i, 0, 2, 0), texel(i, 1, 2, 0), 0.75f), wy);
             const Lanes q = lerp(lerp(texel(i, 0, 1, 1), texel(i, 1, 1, 1), 0.75f),
                                  lerp(texel(i, 0, 2, 1), texel(i, 1, 2, 1), 0.75f), wy);
             return lerp(r, q, 0.75f);
           }},
      });
}

TEST_P(Linear3d, ClampInterpolatesAgainstTheBorder) {
  const Lanes c = floats(0.0f, 1.5f, 0.5f);
  // Texel -1 or s counts as zero but keeps its share of the weight: x = 3.75 gives t = 3.25, so
  // texel 3 contributes 0.75 of its value. At x = 0.5 - 2^-25 the fraction 1 - 2^-25 rounds to
  // 1.0, which leaves texel 0 whole.
  check(
      GetParam(), image,
      {
          {"x = 0: half of texel 0", Dim::d3, kClamp, c, mix(zero(), at(0, 1, 0), 0.5f)},
          {"x = s", Dim::d3, kClamp, floats(4.0f, 1.5f, 0.5f), mix(at(3, 1, 0), zero(), 0.5f)},
          {"x = -0.5", Dim::d3, kClamp, floats(-0.5f, 1.5f, 0.5f), zero()},
          {"x = s + 0.5", Dim::d3, kClamp, floats(4.5f, 1.5f, 0.5f), zero()},
          {"x = s - 0.25", Dim::d3, kClamp, floats(3.75f, 0.5f, 1.5f),
           mix(at(3, 0, 1), zero(), 0.25f)},
          {"x = 0.5 - 2^-25", Dim::d3, kClamp, floats(0.5f - 0x1p-25f, 0.5f, 0.5f), at(0, 0, 0)},
          {"z = 0", Dim::d3, kClamp, floats(2.5f, 1.5f, 0.0f), mix(zero(), at(2, 1, 0), 0.5f)},
          {"z = s", Dim::d3, kClamp, floats(2.5f, 1.5f, 2.0f), mix(at(2, 1, 1), zero(), 0.5f)},
          {"z = -0.0", Dim::d3, kClamp, floats(2.5f, 1.5f, -0.0f), mix(zero(), at(2, 1, 0), 0.5f)},
          {"y = s, z = 0", Dim::d3, kClamp, floats(2.5f, 3.0f, 0.0f),
           mix(zero(), mix(at(2, 2, 0), zero(), 0.5f), 0.5f)},
          {"corner: one texel in eight", Dim::d3, kNormClamp, floats(0.0f, 0.0f, 0.0f),
           mix(zero(), mix(zero(), mix(zero(), at(0, 0, 0), 0.5f), 0.5f), 0.5f)},
      });
  // Each value is outside on every axis: even on x, 5.0 gives t = 4.5, past texel 3. Those of 3e9
  // and more do not fit a 32-bit index, so they must be rejected without depending on a converted
  // integer.
  for (float far : {kInf, -kInf, 3e9f, -3e9f, 1e30f, 5.0f, -0.5f}) {
    for (int axis = 0; axis < 3; ++axis) {
      // All three coordinates start between texels inside the image, so a zero result can only
      // come from the axis replaced below.
      Lanes coord = floats(1.25f, 1.75f, 0.75f);
      coord.bits[axis] = bits(far);
      EXPECT_LANES(kZero, read(Dim::d3, kClamp, image.desc(), coord),
                   "axis " << axis << " " << far);
      // The following axis, wrapping from z to x, goes outside as well.
      coord.bits[(axis + 1) % 3] = bits(-kInf);
      EXPECT_LANES(kZero, read(Dim::d3, kNormClamp, image.desc(), coord), "two axes " << far);
    }
  }
}

TEST_P(Linear3d, ClampNaN) {
  // An axis outside the image hides a NaN on an axis interpolated before it, because the rows or
  // slices it blends are all border. It cannot hide a later one: with x infinite every slice is
  // zero, but a NaN weight along z still gives 0 + NaN x 0 = NaN.
  check(GetParam(), image,
        {
            {"NaN x, y and z inside", Dim::d3, kClamp, floats(kNaN, 1.5f, 0.5f), nan()},
            {"NaN x, z beyond the image", Dim::d3, kClamp, floats(kNaN, 1.5f, 5.0f), zero()},
            {"NaN x, z infinite", Dim::d3, kClamp, floats(kNaN, 1.5f, kInf), zero()},
            {"NaN x, y beyond the image", Dim::d3, kClamp, floats(kNaN, -4.0f, 1.0f), zero()},
            {"NaN y, z inside", Dim::d3, kClamp, floats(0.5f, kNaN, 1.0f), nan()},
            {"NaN y, z outside", Dim::d3, kClamp, floats(0.5f, kNaN, -kInf), zero()},
            {"NaN z", Dim::d3, kClamp, floats(0.5f, 0.5f, kNaN), nan()},
            {"NaN z, x infinite", Dim::d3, kNormClamp, floats(kInf, 0.5f, kNaN), nan()},
        });
  // The NaN of z if z is NaN, else that of y.
  const NaNPayload x = signalling_nan(0x000321);
  // The sign must survive along with the payload: this coordinate is 0xFF900042 and the expected
  // lanes are 0xFFD00042. Payloads have to be nonzero, or the coordinate would be an infinity, and
  // must leave the quiet bit 0x400000 clear.
  const NaNPayload y = signalling_nan(0x100042, true);
  const NaNPayload z = signalling_nan(0x3ABCDE);
  const ImageDescriptor* d = image.desc();
  EXPECT_LANES(x.result, read(Dim::d3, kClamp, d, floats(x.coordinate, 0.5f, 1.0f)), "x");
  EXPECT_LANES(y.result, read(Dim::d3, kClamp, d, floats(x.coordinate, y.coordinate, 1.0f)), "xy");
  EXPECT_LANES(z.result, read(Dim::d3, kClamp, d, floats(0.5f, y.coordinate, z.coordinate)), "yz");
  EXPECT_LANES(z.result,
               read(Dim::d3, kNormClamp, d, floats(x.coordinate, y.coordinate, z.coordinate)),
               "xyz");
}

TEST_P(Linear3d, EdgeClampsToTheFirstAndLastTexels) {
  std::vector<Case> cases;
  // x and y sit on centres, so only z is tested; z = 0.25 gives t = -0.25, which is bounded to
  // slice 0 with nothing blended in.
  for (float c : {0.25f, 0.0f, -0.0f, -kInf, -1e30f}) {
    cases.push_back(
        {"z below the first centre", Dim::d3, kEdge, floats(1.5f, 2.5f, c), at(1, 2, 0)});
  }
  // 1.5 is the last centre itself. NaN belongs with the large values, so the bounding must send it
  // to the last texel and not to the first.
  for (float c : {1.5f, 1.75f, 2.0f, kInf, kNaN}) {
    cases.push_back(
        {"z beyond the last centre", Dim::d3, kEdge, floats(1.5f, 2.5f, c), at(1, 2, 1)});
  }
  for (float c : {1.0f, kNaN, kInf, 7.0f}) {
    cases.push_back({"normalized, last", Dim::d3, kNormEdge, floats(c, c, c), at(3, 2, 1)});
  }
  // 0.1 scales to 0.4, 0.3 and 0.2 on the three axes, each still below the first centre at 0.5.
  for (float c : {0.0f, -0.0f, -kInf, 0.1f}) {
    cases.push_back({"normalized, first", Dim::d3, kNormEdge, floats(c, c, c), at(0, 0, 0)});
  }
  cases.push_back({"NaN everywhere", Dim::d3, kEdge, floats(kNaN, kNaN, kNaN, kNaN), at(3, 2, 1)});
  check(GetParam(), image, cases);
}

TEST_P(Linear3d, AxesOfOneTexel) {
  Image flat(image_spec(ImageKind::image3d, 4, 3, 1));
  flat.fill(pattern);
  // Under clamp the single slice has border on both sides: z = 0.25 gives it weight 0.75, and z =
  // 0.75 gives the border 0.25. In the other modes both slices of the pair resolve to slice 0, and
  // p + w (p - p) is p exactly for any weight here.
  check(
      GetParam(), flat,
      {
          {"z = 0.25", Dim::d3, kClamp, floats(1.5f, 0.5f, 0.25f), mix(zero(), at(1, 0, 0), 0.75f)},
          {"z = 0.5", Dim::d3, kClamp, floats(1.5f, 0.5f, 0.5f), at(1, 0, 0)},
          {"z = 0.75", Dim::d3, kClamp, floats(1.5f, 0.5f, 0.75f), mix(at(1, 0, 0), zero(), 0.25f)},
          {"z = 1.5", Dim::d3, kClamp, floats(1.5f, 0.5f, 1.5f), zero()},
          {"z = -0.5", Dim::d3, kClamp, floats(1.5f, 0.5f, -0.5f), zero()},
          {"edge never interpolates z", Dim::d3, kNormEdge, floats(0.375f, 0.5f, 0.3f),
           at(1, 1, 0)},
          {"repeat never interpolates z", Dim::d3, kRepeat, floats(0.375f, 0.5f, -0.9f),
           at(1, 1, 0)},
          {"mirrored never interpolates z", Dim::d3, kMirrored, floats(0.375f, 0.5f, 1.7f),
           at(1, 1, 0)},
      });
}

TEST_P(Linear3d, RepeatSeamAndMirror) {
  // The seam of all three axes reads the eight corner texels.
  const Expect s0 =
      mix(mix(at(3, 2, 1), at(0, 2, 1), 0.5f), mix(at(3, 0, 1), at(0, 0, 1), 0.5f), 0.5f);
  const Expect s1 =
      mix(mix(at(3, 2, 0), at(0, 2, 0), 0.5f), mix(at(3, 0, 0), at(0, 0, 0), 0.5f), 0.5f);
  // At -1e-10 the fraction c - floor(c) rounds to 1.0, so u = 2 and t = 1.5: slice 1, then slice 2
  // wrapped to 0. Coordinate 0 reaches the same pair from the other side, with t = -0.5.
  check(GetParam(), image,
        {
            {"seam of every axis", Dim::d3, kRepeat, floats(0.0f, 1.0f, -0.0f), mix(s0, s1, 0.5f)},
            {"seam of z at -1e-10", Dim::d3, kRepeat, floats(0.375f, 0.5f, -1e-10f),
             mix(at(1, 1, 1), at(1, 1, 0), 0.5f)},
            {"mirrored 1.0", Dim::d3, kMirrored, floats(1.0f, 1.0f, 1.0f), at(3, 2, 1)},
            {"mirrored -0.0", Dim::d3, kMirrored, floats(-0.0f, 0.0f, -0.0f), at(0, 0, 0)},
        });
  // Mirroring is even in c, so negating x and z must not change a bit; 1.1 and 1.9 also cross the
  // reflection at 1.
  for (float c : {0.1f, 0.45f, 0.8f, 1.1f, 1.9f}) {
    const Lanes here = read(Dim::d3, kMirrored, image.desc(), floats(c, 0.3f, c));
    EXPECT_LANES(here, read(Dim::d3, kMirrored, image.desc(), floats(-c, 0.3f, -c)), "-c " << c);
  }
  // For c between 1 and 2 the subtraction 2 - c is exact, so both reads reflect to the same
  // position and can be compared bit for bit.
  for (float c : {1.1f, 1.5f, 1.25f}) {
    EXPECT_LANES(read(Dim::d3, kMirrored, image.desc(), floats(0.6f, 0.3f, c)),
                 read(Dim::d3, kMirrored, image.desc(), floats(0.6f, 0.3f, 2.0f - c)),
                 "2 - c " << c);
  }
}

TEST_P(Linear3d, LaneThreeIsIgnored) {
  // The copy still points at the same texels, so any difference in the results comes from the
  // altered lanes.
  ImageDescriptor noisy = *image.desc();
  noisy.size[3] = kNaN;
  noisy.max_coord[3] = -5;
  for (unsigned mode : kLinearModes) {
    // Both forms name the same point, (1.25, 1.5, 1.25) in texels, with x and z between centres so
    // that the interpolation really runs.
    const Lanes coord =
        normalized(mode) ? floats(0.3125f, 0.5f, 0.625f) : floats(1.25f, 1.5f, 1.25f);
    Lanes noisy_coord = coord;
    noisy_coord.bits[3] = bits(kNaN);
    EXPECT_LANES(read(Dim::d3, mode, image.desc(), coord), read(Dim::d3, mode, &noisy, noisy_coord),
                 "mode " << mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Linear3d, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::linear
