// Every four-pixel read of a 3D image against the scalar model, bit for bit
// (NaN by NaN-ness), in both layouts and every variant: worked examples of
// the interpolation order, an image with distinct bytes and padded pitches
// over coordinates that cross every special value of each axis, images with
// axes of one texel, and axes of 2^23 + 2 texels along x and along z.
#include <cmath>
#include <random>
#include <vector>

#include "tests/batch3d/read4_3d.h"
#include "tests/support/digest.h"

namespace pikta::test::batch3d {
namespace {

// Distinct bytes for up to 64 texels, -128 and -127 among them.
int distinct_byte(int texel, int c) { return (texel * 4 + c) * 5 % 256 - 128; }

// A 4 x 3 x 2 volume whose rows and slices are padded (pitches 28 and 104).
ImageSpec padded_volume(Guard guard) {
  return ImageSpec{.kind = ImageKind::image3d,
                   .width = 4,
                   .height = 3,
                   .depth = 2,
                   .row_pitch = 28,
                   .slice_pitch = 104,
                   .guard = guard};
}

// Every byte of the 4 x 3 x 2 volume distinct.
void fill_distinct(Image& image) {
  image.fill([](int x, int y, int z, int c) { return distinct_byte(x + 4 * y + 12 * z, c); });
}

// Positions on an axis of extent s that the rules single out, in texel units.
std::vector<float> texel_positions(float s) {
  std::vector<float> v = {
      kNaN,     kInf,     -kInf,    1e30f,  -1e30f,   3e9f,      -3e9f, -1.5f,
      -1.0f,    -0.75f,   -0.5f,    -0.25f, -0.0f,    0.0f,      0.25f, 0.5f - 0x1p-25f,
      0.5f,     0.75f,    1.0f,     1.25f,  s - 0.5f, s - 0.25f, s,     s + 0.25f,
      s + 0.5f, s + 1.0f, s + 1.5f, 2 * s};
  for (float k = 1.5f; k < s - 0.5f; k += 1.0f) v.push_back(k);
  return v;
}

// Normalized positions: the texel positions scaled, and what the repeat modes
// single out (whole numbers, the seam, tiny negatives, far values).
std::vector<float> normalized_positions(float s) {
  std::vector<float> v;
  for (float u : texel_positions(s)) v.push_back(u / s);
  for (float c : {1.0f,
                  0.99999994f,
                  1.0000001f,
                  -1e-30f,
                  -0x1p-26f,
                  -0x1p-24f,
                  1.0f - 0x1p-24f,
                  0.0625f,
                  0.375f,
                  2.375f,
                  -0.625f,
                  1.25f,
                  0.75f,
                  -0.75f,
                  2.0f,
                  -2.0f,
                  3.0f,
                  -3.0f,
                  5.0f,
                  0.25f - 0x1p-26f,
                  8388609.0f,
                  16777216.0f,
                  1e9f,
                  -1e9f,
                  2147483520.0f,
                  -2147483520.0f,
                  2147483648.0f,
                  4294967296.0f})
    v.push_back(c);
  return v;
}

std::vector<float> positions(unsigned mode, float s) {
  return normalized(mode) ? normalized_positions(s) : texel_positions(s);
}

class Read4Model : public Read4Test {
 protected:
  // Groups of four pixels drawn from the positions of each axis, `rounds` per
  // sampler, against the model.
  void sweep(const Image& image, int rounds, unsigned seed) const {
    std::mt19937 rng(seed);
    for (unsigned mode : kFloatSamplers) {
      const std::vector<float> axis[3] = {positions(mode, image.desc()->size[0]),
                                          positions(mode, image.desc()->size[1]),
                                          positions(mode, image.desc()->size[2])};
      auto pick = [&](int a) {
        return axis[a][std::uniform_int_distribution<std::size_t>(0, axis[a].size() - 1)(rng)];
      };
      for (int round = 0; round < rounds; ++round) {
        Coords c;
        for (int p = 0; p < 4; ++p) {
          c.x[p] = pick(0);
          c.y[p] = pick(1);
          c.z[p] = pick(2);
        }
        expect_model(mode, image.desc(), c);
      }
    }
  }
};

// The order of interpolation, x, then y, then z: 2 x 2 x 2 images read at one
// point, whose R differs in the last bit under any other order.
TEST_P(Read4Model, WorkedExamplesOfTheInterpolationOrder) {
  struct Example {
    int red[2][2][2];  // [z][y][x]
    float unnormalized[3];
    float normalized[3];
    std::uint32_t r;
    std::vector<unsigned> modes;
  };
  const Example examples[] = {
      {{{{20, -127}, {127, 0}}, {{100, 20}, {0, 0}}},
       {1.25f, 1.25f, 1.1f},
       {0.625f, 0.625f, 0.55f},
       0x3D51A345u,
       {16, 24}},
      {{{{64, 10}, {69, -7}}, {{107, 92}, {-76, 26}}},
       {0.94f, 0.78f, 0.82f},
       {0.47f, 0.39f, 0.41f},
       0x3EBCBCFEu,
       {16, 17, 18, 24, 25, 26}},
  };
  for (const Example& e : examples) {
    Image cube(ImageSpec{.kind = ImageKind::image3d, .width = 2, .height = 2, .depth = 2});
    cube.fill([&](int x, int y, int z, int c) { return c == 0 ? e.red[z][y][x] : 0; });
    const Lanes expected{{e.r, 0, 0, 0}};
    for (unsigned mode : e.modes) {
      const float* at = normalized(mode) ? e.normalized : e.unnormalized;
      // The point in lane 2, texel centres in the other lanes.
      Coords c = same_in_every_lane(0.5f, 1.5f, 0.5f);
      if (normalized(mode)) c = same_in_every_lane(0.25f, 0.75f, 0.25f);
      c.x[2] = at[0];
      c.y[2] = at[1];
      c.z[2] = at[2];
      for (Layout layout : kLayouts) {
        const Pixels pixels = read(layout, mode, cube.desc(), c);
        EXPECT_LANES(expected, pixels[2], describe(layout, mode, c, 2));
      }
      expect_model(mode, cube.desc(), c);
    }
  }
}

TEST_P(Read4Model, DistinctBytesWithPaddedPitches) {
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end}) {
    Image image(padded_volume(guard));
    fill_distinct(image);
    sweep(image, 300, 1);
  }
}

TEST_P(Read4Model, AxesOfOneTexel) {
  const int extents[][3] = {{1, 1, 1}, {1, 3, 2}, {4, 1, 2}, {4, 3, 1}};
  for (const auto& e : extents) {
    Image image(
        ImageSpec{.kind = ImageKind::image3d, .width = e[0], .height = e[1], .depth = e[2]});
    image.fill([&](int x, int y, int z, int c) {
      return distinct_byte(x + e[0] * y + e[0] * e[1] * z, c);
    });
    sweep(image, 100, 2);
  }
}

// 2^23 + 2 texels along one axis: t = u - 0.5 rounds up to the extent at the
// far face, a first index of max_coord + 1 before the fix-up.  The texels
// near both ends are distinct, the rest zero.
TEST_P(Read4Model, AxesOf2To23Plus2Texels) {
  constexpr int kLong = (1 << 23) + 2;
  const float s = static_cast<float>(kLong);
  for (int axis : {0, 2}) {
    Image image(ImageSpec{.kind = ImageKind::image3d,
                          .width = axis == 0 ? kLong : 2,
                          .height = 2,
                          .depth = axis == 2 ? kLong : 2});
    int n = 0;
    for (int i : {0, 1, kLong - 2, kLong - 1})
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
          std::int8_t* texel = axis == 0 ? image.pixel(i, j, k) : image.pixel(j, k, i);
          for (int c = 0; c < 4; ++c) texel[c] = static_cast<std::int8_t>(distinct_byte(n, c));
          ++n;
        }
    const float far_texel[] = {s, s - 0.25f, s - 0.5f, s - 1.0f, s + 0.5f, 0.0f, 0.5f, kInf, kNaN};
    const float far_normalized[] = {1.0f, 0.99999994f, -0x1p-30f, 0.0f, 1e-9f, kInf, kNaN};
    for (unsigned mode : kFloatSamplers) {
      std::vector<float> along;
      if (normalized(mode)) {
        along.assign(std::begin(far_normalized), std::end(far_normalized));
      } else {
        along.assign(std::begin(far_texel), std::end(far_texel));
      }
      const float other = normalized(mode) ? 0.25f : 0.5f;
      for (std::size_t i = 0; i + 3 < along.size() + 3; i += 4) {
        Coords c = same_in_every_lane(other, other, other);
        for (int p = 0; p < 4; ++p) {
          const float v = along[(i + p) % along.size()];
          (axis == 0 ? c.x : c.z)[p] = v;
        }
        expect_model(mode, image.desc(), c, axis == 0 ? "long x" : "long z");
      }
    }
  }
}

// A digest of every pixel of a fixed corpus on the image with distinct bytes,
// in both layouts: the same in every variant and on x86-64 and 32-bit x86
// (NaN counted as one value, its payload being open).  If the corpus or the
// image changes, the new value is printed here: check it on both
// architectures before taking it.
TEST_P(Read4Model, DigestIsTheSameOnBothArchitectures) {
  Image image(padded_volume(Guard::image_at_end));
  fill_distinct(image);
  Digest digest;
  std::uint32_t state = 7;
  auto next = [&](std::size_t n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  for (unsigned mode : kFloatSamplers) {
    const std::vector<float> axis[3] = {positions(mode, 4.0f), positions(mode, 3.0f),
                                        positions(mode, 2.0f)};
    for (int round = 0; round < 64; ++round) {
      Coords c;
      for (int p = 0; p < 4; ++p) {
        c.x[p] = axis[0][next(axis[0].size())];
        c.y[p] = axis[1][next(axis[1].size())];
        c.z[p] = axis[2][next(axis[2].size())];
      }
      for (Layout layout : kLayouts) {
        for (const Lanes& pixel : read(layout, mode, image.desc(), c)) {
          for (std::uint32_t word : pixel.bits)
            digest.add(std::isnan(from_bits(word)) ? 0x7FC00000u : word);
        }
      }
    }
  }
  EXPECT_EQ(digest.value(), 0xf626b794ce437629ull) << std::hex << "digest 0x" << digest.value();
}

INSTANTIATE_TEST_SUITE_P(Variants, Read4Model, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::batch3d
