// The four-pixel reads of 3D images never touch memory outside the image:
// images lie between PROT_NONE pages (before the first texel, after the last,
// after every row and so between slices), so that a stray load faults.
// clamp and clamp_edge at coordinates of random bits; every mode at the
// inputs beyond the caller limits (clamp_none outside the image, NaN,
// infinities and far values in the repeat modes); and clamp with every lane
// outside reads nothing at all.

#include <random>

#include "tests/batch3d/read4_3d.h"

namespace pikta::test::batch3d {
namespace {

constexpr Guard kGuards[] = {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end};

Image fenced(Guard guard, int w, int h, int d) {
  return Image(
      ImageSpec{.kind = ImageKind::image3d, .width = w, .height = h, .depth = d, .guard = guard});
}

float random_bits(std::mt19937& rng) { return from_bits(static_cast<std::uint32_t>(rng())); }

class Read4Guard : public Read4Test {};

TEST_P(Read4Guard, ClampAndClampEdgeAtRandomBits) {
  std::mt19937 rng(17);
  for (Guard guard : kGuards) {
    for (const auto& e : {std::array{3, 2, 2}, std::array{1, 1, 1}}) {
      Image image = fenced(guard, e[0], e[1], e[2]);
      image.fill([](int x, int y, int z, int c) { return x + 3 * y + 7 * z + c; });
      for (unsigned mode : {1u, 2u, 9u, 10u, 17u, 18u, 25u, 26u}) {
        for (int round = 0; round < 200; ++round) {
          Coords c;
          for (int p = 0; p < 4; ++p) {
            c.x[p] = random_bits(rng);
            c.y[p] = random_bits(rng);
            c.z[p] = random_bits(rng);
          }
          expect_model(mode, image.desc(), c);
        }
      }
    }
  }
}

// Coordinates beyond the caller limits of clamp_none and the repeat modes:
// the values are those of the model, and nothing outside is read.
TEST_P(Read4Guard, InputsBeyondTheCallerLimits) {
  const float far[] = {kNaN,          kInf,           -kInf,         1e30f, -1e30f, 3e9f,   -3e9f,
                       2147483648.0f, -2147483648.0f, 4294967296.0f, -2.0f, -1.0f,  -0.75f, 0.0f,
                       0.25f,         3.0f,           3.75f,         4.0f,  5.0f};
  std::mt19937 rng(19);
  for (Guard guard : kGuards) {
    Image image = fenced(guard, 3, 2, 2);
    image.fill([](int x, int y, int z, int c) { return x + 3 * y + 7 * z + c; });
    for (unsigned mode : {0u, 8u, 11u, 12u, 16u, 24u, 27u, 28u}) {
      for (int round = 0; round < 200; ++round) {
        Coords c;
        for (int p = 0; p < 4; ++p) {
          c.x[p] = far[rng() % std::size(far)];
          c.y[p] = far[rng() % std::size(far)];
          c.z[p] = far[rng() % std::size(far)];
        }
        expect_model(mode, image.desc(), c);
      }
    }
  }
}

// With the whole image PROT_NONE, a clamp group whose every lane (nearest) or
// every corner (trilinear) lies outside returns +0.0 everywhere.
TEST_P(Read4Guard, ClampGroupsWhollyOutsideReadNothing) {
  Image image = fenced(Guard::image_at_end, 4, 3, 2);
  image.set_readable(false);
  const Coords outside = {
      {-0.5f, 4.5f, kInf, 1.5f}, {1.5f, 1.5f, 1.0f, -kInf}, {1.0f, 0.5f, 1.0f, 1.0f}};
  const Coords normalized_outside = {
      {-0.125f, 1.125f, kInf, 0.5f}, {0.5f, 0.5f, 0.5f, -1e30f}, {0.5f, 0.25f, 0.5f, 0.5f}};
  const Coords beyond_texels = {
      {-0.01f, 4.0f, 1.5f, 1.5f}, {1.5f, 1.5f, 3.0f, -1e-30f}, {0.5f, 1.5f, 0.5f, 2.5f}};
  for (Layout layout : kLayouts) {
    for (unsigned mode : {17u, 25u}) {
      const Pixels pixels =
          read(layout, mode, image.desc(), mode == 17 ? outside : normalized_outside);
      for (int p = 0; p < 4; ++p)
        EXPECT_LANES(kZero, pixels[p], describe(layout, mode, outside, p));
    }
    for (unsigned mode : {1u}) {
      const Pixels pixels = read(layout, mode, image.desc(), beyond_texels);
      for (int p = 0; p < 4; ++p)
        EXPECT_LANES(kZero, pixels[p], describe(layout, mode, beyond_texels, p));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Read4Guard, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::batch3d
