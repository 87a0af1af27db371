// The linear reads at the upper edge of an axis of 2^31 texels, the most a
// max_coord can name: there t = u - 0.5 rounds to 2^31, just beyond the
// 32-bit range, and the SSE2 floor must still give 2^31 itself for the
// variants to agree, as they do for every clamp and clamp_edge coordinate.
// The image holds two rows (or slices); its descriptor claims 2^31 of them,
// and at that edge no read goes beyond the second.  (The reference model
// addresses a second texel from its fixed-up index, which is -2^31 here, so
// the variants are compared with each other.)
#include "tests/single/linear_checks.h"

namespace pikta::test::linear {
namespace {

struct LongAxis {
  const char* what;
  Dim dim;
  ImageSpec shape;
  int axis;  // the one whose descriptor lanes claim 2^31 texels
};

// A coordinate lane that puts u at s (or, for clamp, t beyond the axis) in
// its mode.
struct AtTheEdge {
  unsigned mode;
  float c;
};

constexpr float kTwoPow31 = 2147483648.0f;

const AtTheEdge kAtTheEdge[] = {
    {kEdge, kTwoPow31}, {kEdge, kInf},     {kEdge, kNaN},      {kEdge, 1e30f},
    {kNormEdge, 1.0f},  {kNormEdge, 2.0f}, {kNormEdge, kNaN},  {kMirrored, 1.0f},
    {kMirrored, -1.0f}, {kMirrored, 3.0f}, {kRepeat, -1e-10f}, {kClamp, kTwoPow31},
    {kNormClamp, 1.0f},
};

// The other axes at texel centres and between texels (texel units).
const float kAcross[] = {0.5f, 1.25f, 2.5f};

TEST(LinearLongestAxis, VariantsAgreeAtTheUpperEdge) {
  if (variants().size() < 2) GTEST_SKIP() << "only one variant runs here";
  const LongAxis axes[] = {
      {"2D, y", Dim::d2, image_spec(ImageKind::image2d, 3, 2), 1},
      {"3D, y", Dim::d3, image_spec(ImageKind::image3d, 3, 2, 1), 1},
      {"3D, z", Dim::d3, image_spec(ImageKind::image3d, 3, 1, 2), 2},
  };
  for (const LongAxis& a : axes) {
    Image image(a.shape);
    image.fill(pattern);
    ImageDescriptor* desc = image.mutable_desc();
    desc->max_coord[a.axis] = kIntMax;
    desc->size[a.axis] = kTwoPow31;
    for (const AtTheEdge& edge : kAtTheEdge) {
      for (float x : kAcross) {
        Lanes coord = floats(x, 0.5f, 0.5f, kNaN);
        if (normalized(edge.mode)) {
          for (int axis = 0; axis < 3; ++axis) {
            coord.bits[axis] = bits(from_bits(coord.bits[axis]) / desc->size[axis]);
          }
        }
        coord.bits[a.axis] = bits(edge.c);
        const Lanes first = read(variants()[0], a.dim, edge.mode, desc, coord);
        for (Variant v : variants()) {
          EXPECT_LANES(first, read(v, a.dim, edge.mode, desc, coord),
                       a.what << ", mode " << edge.mode << " at " << show(coord) << ": "
                              << host::variant_name(v) << " against "
                              << host::variant_name(variants()[0]));
        }
      }
    }
  }
}

}  // namespace
}  // namespace pikta::test::linear
