// The linear reads of 1D and 2D images on the cases their rules single out:
// texel centres, exact edges, infinities and NaN per address mode, images one
// texel wide, the repeat seam, the 1D clamp reads, and the untransposed copy
// of the unnormalized clamp_edge read.
#include <cstring>
#include <utility>
#include <vector>

#include "tests/single/linear_checks.h"
#include "tests/support/elf_symbols.h"

namespace pikta::test::linear {
namespace {

// Checks linear image reads against expected lanes worked out by hand, once for each entry of
// variants(). Most tests list cases that pair a coordinate with an expectation built from at(),
// zero(), nan() and mix(), and pass them to check(); the others compare one read() with another,
// or with constants. The expectations share one model: a normalized coordinate is first scaled by
// the size, then 0.5 is subtracted, the floor gives the lower texel and the fraction is the weight
// of the upper one. x is mixed before y.
class Linear2d : public LinearRead {
 protected:
  // 4 x 3 texels: s = (4, 3), max_coord = (3, 2).
  Image image{image_spec(ImageKind::image2d, 4, 3)};
  // Googletest builds a new fixture for each test and parameter, so every test starts from this
  // fill, and the at() expectations hold only while the image contains it.
  Linear2d() { image.fill(pattern); }
};

// The third argument of mix() is the weight of its second. For (1.25, 1.75), x - 0.5 = 0.75 gives
// texels 0 and 1 with weight 0.75, and y - 0.5 = 1.25 gives rows 1 and 2 with weight 0.25. The
// normalized (0.3125, 0.25) scales by (4, 3) to (1.25, 0.75), hence the same x weight between rows
// 0 and 1.
TEST_P(Linear2d, TexelCentresAndInteriorWeights) {
  check(
      GetParam(), image,
      {
          {"centre of texel (0, 0)", Dim::d2, kNone, floats(0.5f, 0.5f), at(0, 0)},
          {"centre of texel (2, 1)", Dim::d2, kClamp, floats(2.5f, 1.5f), at(2, 1)},
          {"centre of texel (3, 2)", Dim::d2, kEdge, floats(3.5f, 2.5f), at(3, 2)},
          {"half way along x", Dim::d2, kNone, floats(1.0f, 0.5f), mix(at(0, 0), at(1, 0), 0.5f)},
          {"half way along y", Dim::d2, kClamp, floats(0.5f, 2.0f), mix(at(0, 1), at(0, 2), 0.5f)},
          {"x first, then y", Dim::d2, kNone, floats(1.25f, 1.75f),
           mix(mix(at(0, 1), at(1, 1), 0.75f), mix(at(0, 2), at(1, 2), 0.75f), 0.25f)},
          {"normalized: u = c * s", Dim::d2, kNormNone, floats(0.3125f, 0.25f),
           mix(mix(at(0, 0), at(1, 0), 0.75f), mix(at(0, 1), at(1, 1), 0.75f), 0.25f)},
          {"normalized edge inside", Dim::d2, kNormEdge, floats(0.3125f, 0.5f),
           mix(at(0, 1), at(1, 1), 0.75f)},
      });
}

// Each index outside the image contributes zeros while its neighbour keeps its weight: x = 0 gives
// -0.5, so texels -1 and 0 at one half each. Just below the first centre, 0.5 - 2^-25 gives index
// -1 with the fraction 1 - 2^-25, which rounds to 1.0 in a float, so texel 0 comes back whole
// although the lower index is outside.
TEST_P(Linear2d, ClampInterpolatesAgainstTheBorder) {
  check(
      GetParam(), image,
      {
          {"x = 0: half of texel 0", Dim::d2, kClamp, floats(0.0f, 0.5f),
           mix(zero(), at(0, 0), 0.5f)},
          {"x = -0.0 as +0.0", Dim::d2, kClamp, floats(-0.0f, 0.5f), mix(zero(), at(0, 0), 0.5f)},
          {"x = s: half of the last texel", Dim::d2, kClamp, floats(4.0f, 0.5f),
           mix(at(3, 0), zero(), 0.5f)},
          {"x = -0.5: one index, outside", Dim::d2, kClamp, floats(-0.5f, 0.5f), zero()},
          {"x = s + 0.5: one index above max_coord", Dim::d2, kClamp, floats(4.5f, 0.5f), zero()},
          {"x = s - 0.25", Dim::d2, kClamp, floats(3.75f, 1.5f), mix(at(3, 1), zero(), 0.25f)},
          {"x = 0.5 - 2^-25: weight 1.0", Dim::d2, kClamp, floats(0.5f - 0x1p-25f, 0.5f), at(0, 0)},
          {"y = 0", Dim::d2, kClamp, floats(1.5f, 0.0f), mix(zero(), at(1, 0), 0.5f)},
          {"y = s", Dim::d2, kClamp, floats(1.5f, 3.0f), mix(at(1, 2), zero(), 0.5f)},
          {"corner (0, 0)", Dim::d2, kClamp, floats(0.0f, 0.0f),
           mix(zero(), mix(zero(), at(0, 0), 0.5f), 0.5f)},
          {"normalized x = 0", Dim::d2, kNormClamp, floats(0.0f, 0.5f),
           mix(zero(), at(0, 1), 0.5f)},
          {"normalized x = 1", Dim::d2, kNormClamp, floats(1.0f, 0.5f),
           mix(at(3, 1), zero(), 0.5f)},
      });
}

TEST_P(Linear2d, ClampInfinitiesAndFarCoordinatesGiveTheBorder) {
  // The magnitudes of 3e9 and above don't fit a 32-bit integer, so an index converted without care
  // could land back inside the image. 4.5 and -0.5 are near misses that lie outside on both axes,
  // scaled or not.
  const float far[] = {kInf, -kInf, 3e9f, -3e9f, 1e20f, -1e30f, 4.5f, -0.5f};
  for (float c : far) {
    for (unsigned mode : {kClamp, kNormClamp}) {
      // Keeps the other axis inside the image, at row 1 or between texels 1 and 2, so that the
      // zeros can come only from the axis under test.
      const float centre = normalized(mode) ? 0.5f : 1.5f;
      EXPECT_LANES(kZero, read(Dim::d2, mode, image.desc(), floats(c, centre)), "x " << c);
      EXPECT_LANES(kZero, read(Dim::d2, mode, image.desc(), floats(centre, c)), "y " << c);
      EXPECT_LANES(kZero, read(Dim::d2, mode, image.desc(), floats(c, c)), "x = y = " << c);
    }
  }
}

// The axes differ because y is mixed last. A NaN x spoils the rows, which count only if at least
// one is inside: y = 3.0 gives rows 2 and 3, and row 2 is enough for NaN, while y = -5.0 leaves
// zeros. A NaN y is the weight of the final mix, so it gives NaN even where x is far outside.
TEST_P(Linear2d, ClampNaN) {
  check(GetParam(), image,
        {
            {"NaN x, row inside", Dim::d2, kClamp, floats(kNaN, 0.5f), nan()},
            {"NaN x, rows half inside", Dim::d2, kClamp, floats(kNaN, 3.0f), nan()},
            {"NaN x, rows outside", Dim::d2, kClamp, floats(kNaN, -5.0f), zero()},
            {"NaN x, y infinite", Dim::d2, kClamp, floats(kNaN, kInf), zero()},
            {"NaN y", Dim::d2, kClamp, floats(0.5f, kNaN), nan()},
            {"NaN y, x infinite", Dim::d2, kClamp, floats(kInf, kNaN), nan()},
            {"NaN y, x far outside", Dim::d2, kClamp, floats(-3e9f, kNaN), nan()},
            {"NaN x and y", Dim::d2, kNormClamp, floats(kNaN, kNaN), nan()},
        });
}

// The NaN that comes back is the coordinate lane's own, quieted; with NaN in
// both lanes, that of y.
TEST_P(Linear2d, ClampReturnsTheCoordinatesOwnNaN) {
  // The two payloads differ, so the result shows which lane the NaN came from.
  const NaNPayload x = signalling_nan(0x000123);
  const NaNPayload y = signalling_nan(0x204560, true);
  for (unsigned mode : {kClamp, kNormClamp}) {
    EXPECT_LANES(x.result, read(Dim::d2, mode, image.desc(), floats(x.coordinate, 0.5f)), "x");
    EXPECT_LANES(y.result, read(Dim::d2, mode, image.desc(), floats(0.5f, y.coordinate)), "y");
    EXPECT_LANES(y.result, read(Dim::d2, mode, image.desc(), floats(x.coordinate, y.coordinate)),
                 "both");
  }
}

TEST_P(Linear2d, EdgeClampsToTheFirstAndLastTexels) {
  std::vector<Case> cases;
  // 0.5 is the centre of texel 0 and belongs to this group, since the weight there is 0. All
  // smaller values, -infinity included, must give the same texel.
  for (float c : {0.25f, 0.5f, 0.0f, -0.0f, -5.0f, -kInf, -1e30f}) {
    cases.push_back({"below the first centre", Dim::d2, kEdge, floats(c, 1.5f), at(0, 1)});
    cases.push_back({"below the first centre, y", Dim::d2, kEdge, floats(2.5f, c), at(2, 0)});
  }
  // 3.5 is the last centre on x and already beyond the one on y, which is 2.5. 4.0f + 0x1p-21f is
  // the next float above the width. NaN counts as beyond the end here, so clamp_edge returns the
  // last texel and not NaN.
  for (float c : {3.5f, 3.75f, 4.0f, 4.0f + 0x1p-21f, 1e30f, kInf, kNaN}) {
    cases.push_back({"beyond the last centre", Dim::d2, kEdge, floats(c, 1.5f), at(3, 1)});
    cases.push_back({"beyond the last centre, y", Dim::d2, kEdge, floats(0.5f, c), at(0, 2)});
  }
  // 0.125 * 4 = 0.5 is the first centre, and 0.875 * 4 = 3.5 in the next loop is the last; y = 0.5
  // scales to 1.5, the centre of row 1.
  for (float c : {0.0f, -0.0f, -1.0f, -kInf, 0.125f}) {
    cases.push_back({"normalized, first texel", Dim::d2, kNormEdge, floats(c, 0.5f), at(0, 1)});
  }
  for (float c : {1.0f, 2.0f, 0.875f, kInf, kNaN}) {
    cases.push_back({"normalized, last texel", Dim::d2, kNormEdge, floats(c, 0.5f), at(3, 1)});
  }
  cases.push_back({"NaN on both axes", Dim::d2, kEdge, floats(kNaN, kNaN), at(3, 2)});
  cases.push_back({"-inf and +inf", Dim::d2, kNormEdge, floats(-kInf, kInf), at(0, 2)});
  check(GetParam(), image, cases);
}

// Repeat joins the last texel to the first: at 0.0 the position is -0.5, so texels 3 and 0 get one
// half each. -1e-10 belongs to the seam too, because its fractional part 1 - 1e-10 rounds to 1.0.
// Inside, 2.3125 wraps to 0.3125, which is 1.25 texels and so weight 0.75. Mirrored reads have no
// seam, since both neighbours at an end are the same texel.
TEST_P(Linear2d, RepeatSeamAndMirror) {
  // y = 0.5 is the centre of row 1 (u = 1.5).
  const Expect seam_row1 = mix(at(3, 1), at(0, 1), 0.5f);
  check(GetParam(), image,
        {
            {"seam at 0.0", Dim::d2, kRepeat, floats(0.0f, 0.5f), seam_row1},
            {"seam at -0.0", Dim::d2, kRepeat, floats(-0.0f, 0.5f), seam_row1},
            {"seam at 1.0", Dim::d2, kRepeat, floats(1.0f, 0.5f), seam_row1},
            {"seam at -1e-10", Dim::d2, kRepeat, floats(-1e-10f, 0.5f), seam_row1},
            {"seam at 7.0", Dim::d2, kRepeat, floats(7.0f, 0.5f), seam_row1},
            {"both seams: the four corners", Dim::d2, kRepeat, floats(0.0f, 0.0f),
             mix(mix(at(3, 2), at(0, 2), 0.5f), mix(at(3, 0), at(0, 0), 0.5f), 0.5f)},
            {"repeat inside", Dim::d2, kRepeat, floats(2.3125f, -0.5f),
             mix(at(0, 1), at(1, 1), 0.75f)},
            {"mirrored 1.0: last texel alone", Dim::d2, kMirrored, floats(1.0f, 0.5f), at(3, 1)},
            {"mirrored 0.0: first texel alone", Dim::d2, kMirrored, floats(0.0f, 0.5f), at(0, 1)},
            {"mirrored -0.0: first texel alone", Dim::d2, kMirrored, floats(-0.0f, 0.5f), at(0, 1)},
            {"mirrored 3.0 as 1.0", Dim::d2, kMirrored, floats(3.0f, 0.5f), at(3, 1)},
        });
}

// c and -c read the same value, and so do c and 2 - c for c in [1, 2].
TEST_P(Linear2d, MirroredIsSymmetric) {
  for (float c : {0.3125f, 0.1f, 0.9f, 1.25f, 1.7f, 0.01f, 5.4f}) {
    for (float y : {0.5f, 0.2f}) {
      const Lanes here = read(Dim::d2, kMirrored, image.desc(), floats(c, y));
      EXPECT_LANES(here, read(Dim::d2, kMirrored, image.desc(), floats(-c, y)), "-c, c " << c);
      // Swaps the lanes so that the reflection is tested on y as well.
      EXPECT_LANES(read(Dim::d2, kMirrored, image.desc(), floats(y, c)),
                   read(Dim::d2, kMirrored, image.desc(), floats(y, -c)), "-c on y, c " << c);
    }
  }
  // These values are eighths, so 2.0f - c is exact and both reads start from the same mirrored
  // position.
  for (float c : {1.25f, 1.5f, 1.875f}) {
    EXPECT_LANES(read(Dim::d2, kMirrored, image.desc(), floats(c, 0.5f)),
                 read(Dim::d2, kMirrored, image.desc(), floats(2.0f - c, 0.5f)), "2 - c, c " << c);
  }
}

// An axis of one texel: clamp_edge, clamp_repeat and clamp_mirrored_repeat
// never interpolate along it; clamp interpolates its texel with the border.
TEST_P(Linear2d, AxesOfOneTexel) {
  Image single(image_spec(ImageKind::image2d, 1, 1));
  single.fill(pattern);
  // With one texel, u = 0.25 gives index -1 and weight 0.75 for the texel, while u = 0.75 gives
  // index 0 and weight 0.25 for the border. In the last case y = 1.0 takes half of row 0 and half
  // of row 1, which is outside, so the texel's share is 0.75 * 0.5 = 0.375.
  check(GetParam(), single,
        {
            {"u = 0.25", Dim::d2, kClamp, floats(0.25f, 0.5f), mix(zero(), at(0, 0), 0.75f)},
            {"u = 0.75", Dim::d2, kClamp, floats(0.75f, 0.5f), mix(at(0, 0), zero(), 0.25f)},
            {"u = 0.5", Dim::d2, kClamp, floats(0.5f, 0.5f), at(0, 0)},
            {"u = 1.5", Dim::d2, kClamp, floats(1.5f, 0.5f), zero()},
            {"y: u = 0.25", Dim::d2, kNormClamp, floats(0.5f, 0.25f), mix(zero(), at(0, 0), 0.75f)},
            {"both axes", Dim::d2, kClamp, floats(0.25f, 1.0f),
             mix(mix(zero(), at(0, 0), 0.75f), zero(), 0.5f)},
        });
  std::vector<Case> cases;
  for (float c : {0.0f, 0.3f, 0.5f, 0.99f, 1.0f, -0.7f, 12.25f, -1e-10f}) {
    for (unsigned mode : {kEdge, kNormEdge, kRepeat, kMirrored}) {
      // y = 0.5 - c moves against x, so one loop takes both axes inside and outside the image: c =
      // 12.25 gives y = -11.75.
      cases.push_back({"one texel", Dim::d2, mode, floats(c, 0.5f - c), at(0, 0)});
    }
  }
  check(GetParam(), single, cases);

  Image row(image_spec(ImageKind::image2d, 4, 1));
  row.fill(pattern);
  std::vector<Case> rows;
  // x sits on a texel centre in each of these reads (0.625 * 4 = 2.5 is texel 2), so a result that
  // changes with y can come only from the axis of height 1.
  for (float y : {0.0f, 0.3f, 0.75f, 1.0f, -0.4f}) {
    rows.push_back({"height 1, edge", Dim::d2, kNormEdge, floats(0.625f, y), at(2, 0)});
    rows.push_back({"height 1, repeat", Dim::d2, kRepeat, floats(0.375f, y), at(1, 0)});
    rows.push_back({"height 1, mirrored", Dim::d2, kMirrored, floats(0.875f, y), at(3, 0)});
  }
  check(GetParam(), row, rows);
}

TEST_P(Linear2d, OneDimensionalClampReads) {
  Image line(image_spec(ImageKind::image1d, 4));
  line.fill(pattern);
  // Weights follow the 2D rule along x: -0.25 gives index -1 with fraction 0.25, so a quarter of
  // texel 0 remains.
  std::vector<Case> cases = {
      {"x = 0", Dim::d1, kClamp, floats(0.0f, 0.5f), mix(zero(), at(0, 0), 0.5f)},
      {"x = 4", Dim::d1, kClamp, floats(4.0f, 0.5f), mix(at(3, 0), zero(), 0.5f)},
      {"x = 2", Dim::d1, kClamp, floats(2.0f, 0.5f), mix(at(1, 0), at(2, 0), 0.5f)},
      {"centre", Dim::d1, kClamp, floats(1.5f, 0.5f), at(1, 0)},
      {"x = -0.25", Dim::d1, kClamp, floats(-0.25f, 0.5f), mix(zero(), at(0, 0), 0.25f)},
      {"normalized centre", Dim::d1, kNormClamp, floats(0.125f, 0.5f), at(0, 0)},
      {"normalized 1.0", Dim::d1, kNormClamp, floats(1.0f, 0.5f), mix(at(3, 0), zero(), 0.5f)},
  };
  // Both indices outside: the border colour without any arithmetic, so a NaN
  // x gives zeros here where the 2D read gives NaN.
  for (float x : {kNaN, kInf, -kInf, -0.5f, 4.5f, 3e9f, -3e9f, 1e30f}) {
    cases.push_back({"both outside", Dim::d1, kClamp, floats(x, 0.5f), zero()});
    cases.push_back({"both outside, normalized", Dim::d1, kNormClamp, floats(x, 0.5f), zero()});
  }
  check(GetParam(), line, cases);
}

// Under either convention for 1D images (lane 1 = 0.5, or lane 1 = 0 with a
// row_pitch of 0) every read that serves a 1D image returns the same value.
TEST_P(Linear2d, BothOneDimensionalConventionsAgree) {
  ImageSpec zero_pitch = image_spec(ImageKind::image1d, 5);
  zero_pitch.zero_row_pitch = true;
  Image centre_row(image_spec(ImageKind::image1d, 5));
  Image zero_row(zero_pitch);
  centre_row.fill(pattern);
  zero_row.fill(pattern);
  // The comparison below means something only if this image really has the zero pitch. At y = 0.0
  // a 2D read may take rows -1 and 0, and only a pitch of 0 puts both on the same texels.
  ASSERT_EQ(zero_row.desc()->row_pitch, 0);
  for (float u : {0.5f, 1.0f, 1.3f, 2.5f, 3.9f, 4.5f}) {
    for (unsigned mode : kLinearModes) {
      // The clamp modes need the 1D read: in 2D, lane 1 = 0 would mix half of the border into the
      // result.
      const Dim dim = mode == kClamp || mode == kNormClamp ? Dim::d1 : Dim::d2;
      // Dividing by the width of 5 puts normalized and unnormalized modes at the same place,
      // between the first centre (0.5) and the last (4.5).
      const float x = normalized(mode) ? u / 5.0f : u;
      const Lanes expected = read(dim, mode, centre_row.desc(), floats(x, 0.5f));
      EXPECT_LANES(expected, read(dim, mode, zero_row.desc(), floats(x, 0.0f)),
                   "mode " << mode << ", x " << x);
    }
  }
}

// Lanes 2 and 3 of the coordinate, of size and of max_coord decide nothing.
TEST_P(Linear2d, LanesTwoAndThreeAreIgnored) {
  // Only the descriptor is copied, so both describe the same texels and image must outlive noisy.
  // The values set below would upset a clamp, a scale or a bounds test that let these lanes take
  // part.
  ImageDescriptor noisy = *image.desc();
  noisy.size[2] = kNaN;
  noisy.size[3] = -7.0f;
  noisy.max_coord[2] = -1;
  noisy.max_coord[3] = 0x7FFFFFFF;
  for (unsigned mode : kLinearModes) {
    for (const auto& [u, v] : {std::pair{1.25f, 1.75f}, {2.0f, 0.5f}, {0.5f, 2.25f}}) {
      const float x = normalized(mode) ? u / 4.0f : u;
      const float y = normalized(mode) ? v / 3.0f : v;
      const Lanes expected = read(Dim::d2, mode, image.desc(), floats(x, y));
      EXPECT_LANES(expected, read(Dim::d2, mode, image.desc(), floats(x, y, kNaN, -kInf)),
                   "coordinate lanes, mode " << mode);
      EXPECT_LANES(expected, read(Dim::d2, mode, &noisy, floats(x, y, 1e30f, kNaN)),
                   "descriptor lanes, mode " << mode);
    }
  }
  // The 1D reads are separate functions, so they get their own check. x = 0.2 mixes with the
  // border in kClamp (index -1, weight 0.7) and two texels in kNormClamp (0.2 * 4 = 0.8, weight
  // 0.3).
  for (unsigned mode : {kClamp, kNormClamp}) {
    const Lanes expected = read(Dim::d1, mode, image.desc(), floats(0.2f, 0.5f));
    EXPECT_LANES(expected, read(Dim::d1, mode, &noisy, floats(0.2f, 0.5f, kNaN, kNaN)),
                 "1D, mode " << mode);
  }
}

// The untransposed copy, reached by name, has no slot and returns the bits of
// the transposed read for every coordinate.
TEST_P(Linear2d, UntransposedEdgeCopyMatchesTheTransposedRead) {
  const std::string name = "__read_2d_ff_unnormalized_linear_clamp_edge_pikta_" +
                           std::string(host::variant_name(GetParam()));
  const auto found = LibrarySymbols::get().named(name);
  // Exactly one symbol must match before found[0] is used; a missing or ambiguous name ends the
  // test here.
  ASSERT_EQ(found.size(), 1u) << name;
  // The symbol supplies only an address, so the type is taken on trust: pikta_read_ff_fn has to
  // match the copy's signature and calling convention.
  auto* copy = reinterpret_cast<pikta_read_ff_fn*>(found[0]->address);
  // All 17 values are paired on both axes, 289 coordinates in all, covering NaN, infinities,
  // signed zeros, centres, seams between texels and positions past either end.
  const float values[] = {kNaN, -kInf, kInf,  -1e30f, -0.5f, -0.0f, 0.0f, 0.25f, 0.5f,
                          1.0f, 1.3f,  2.75f, 3.0f,   3.5f,  4.0f,  4.5f, 1e20f};
  for (float x : values) {
    for (float y : values) {
      const Lanes coord = floats(x, y, kNaN, 3.0f);
      __m128 c;
      // Copies the raw lane bits into the vector and, after the call, back out, so no conversion
      // can alter a NaN on the way.
      std::memcpy(&c, coord.bits, sizeof c);
      const __m128 r = copy(image.desc(), c);
      Lanes actual;
      std::memcpy(actual.bits, &r, sizeof actual.bits);
      EXPECT_LANES(read(Dim::d2, kEdge, image.desc(), coord), actual, "x " << x << ", y " << y);
    }
  }
}

// Runs every test above once per variant; variant_name supplies the suffix that tells the
// instances apart in the test output.
INSTANTIATE_TEST_SUITE_P(Variants, Linear2d, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::linear
