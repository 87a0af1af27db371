// What the four-pixel reads of 3D images promise of their lanes: each lane is
// the single 3D read of the same sampler (except clamp with a NaN coordinate,
// where the group read gives NaN), the two layouts are transpositions of each
// other, the variants agree, a lane never depends on the other lanes, and
// lane 3 of size and max_coord and the upper halves of the pitches play no
// part.
#include <random>
#include <vector>

#include "tests/batch3d/read4_3d.h"
#include "tests/support/single_reads.h"

namespace pikta::test::batch3d {
namespace {

class Read4Lanes : public Read4Test {
 protected:
  // 5 x 3 x 4 texels, distinct bytes, padded pitches.
  Image image{ImageSpec{.kind = ImageKind::image3d,
                        .width = 5,
                        .height = 3,
                        .depth = 4,
                        .row_pitch = 24,
                        .slice_pitch = 80}};
  Read4Lanes() {
    image.fill(
        [](int x, int y, int z, int c) { return ((x + 5 * y + 15 * z) * 4 + c) * 3 % 256 - 128; });
  }

  // A coordinate of axis `a` within the caller limits of `mode`, or around and
  // beyond the image where the mode accepts every coordinate; `special`
  // lets NaN, infinities and far values in too.
  float coordinate(std::mt19937& rng, unsigned mode, int a, bool special) const {
    const float s = image.desc()->size[a];
    const bool any = address(mode) == 1 || address(mode) == 2;
    if (special && any && rng() % 4 == 0) {
      const float far[] = {kNaN, kInf, -kInf, 3e9f, -3e9f, 1e30f};
      return far[rng() % 6];
    }
    float u;
    if (any) {
      u = std::uniform_real_distribution<float>(-1.0f, s + 1.0f)(rng);
    } else if (address(mode) == 0) {
      // clamp_none: inside the image, and half a texel from each edge when linear.
      const float margin = linear_filter(mode) ? 0.5f : 0.0f;
      u = std::uniform_real_distribution<float>(margin, s - margin)(rng);
      if (!linear_filter(mode) && u >= s) u = 0.0f;
    } else {
      // Repeat modes: any finite coordinate below 2^31, mostly near the image.
      u = std::uniform_real_distribution<float>(-3.0f * s, 3.0f * s)(rng);
    }
    return normalized(mode) ? u / s : u;
  }

  Coords coords(std::mt19937& rng, unsigned mode, bool special) const {
    Coords c;
    for (int p = 0; p < 4; ++p) {
      c.x[p] = coordinate(rng, mode, 0, special);
      c.y[p] = coordinate(rng, mode, 1, special);
      c.z[p] = coordinate(rng, mode, 2, special);
    }
    return c;
  }
};

bool has_nan(const Coords& c, int p) {
  return std::isnan(c.x[p]) || std::isnan(c.y[p]) || std::isnan(c.z[p]);
}

TEST_P(Read4Lanes, EachLaneIsTheSingleRead) {
  std::mt19937 rng(3);
  for (unsigned mode : kFloatSamplers) {
    const reference::ReadFunction single{reference::Dim::d3, 'f', 'f', mode};
    for (int round = 0; round < 200; ++round) {
      const Coords c = coords(rng, mode, true);
      for (Layout layout : kLayouts) {
        const Pixels pixels = read(layout, mode, image.desc(), c);
        for (int p = 0; p < 4; ++p) {
          const Lanes expected = call_single_read(GetParam(), single, image.desc(),
                                                  floats(c.x[p], c.y[p], c.z[p], 0.0f));
          if (mode == 17 || mode == 25) {
            if (has_nan(c, p)) {
              EXPECT_TRUE(all_nan(pixels[p])) << describe(layout, mode, c, p);
              continue;
            }
          }
          EXPECT_TRUE(same_pixel(expected, pixels[p])) << describe(layout, mode, c, p);
        }
      }
    }
  }
}

// The same bits in both layouts and in every variant; the untransposed read
// in SSE3 is the yardstick.  NaN results (clamp at a NaN coordinate) by
// NaN-ness, their payload being open.
TEST_P(Read4Lanes, LayoutsAndVariantsAgree) {
  std::mt19937 rng(5);
  for (unsigned mode : kFloatSamplers) {
    for (int round = 0; round < 100; ++round) {
      const Coords c = coords(rng, mode, true);
      const Pixels yardstick = read4(Variant::sse3, Layout::untransposed, mode, image.desc(), c);
      for (Layout layout : kLayouts) {
        const Pixels pixels = read(layout, mode, image.desc(), c);
        for (int p = 0; p < 4; ++p)
          EXPECT_TRUE(same_pixel(yardstick[p], pixels[p])) << describe(layout, mode, c, p);
      }
    }
  }
}

// A lane's value is the same whatever the other three lanes hold: NaN,
// infinities and far values where the mode accepts them, ordinary
// coordinates otherwise.
TEST_P(Read4Lanes, LanesAreIndependent) {
  std::mt19937 rng(9);
  for (unsigned mode : kFloatSamplers) {
    for (int round = 0; round < 50; ++round) {
      const Coords c = coords(rng, mode, true);
      for (int p = 0; p < 4; ++p) {
        const Coords alone = same_in_every_lane(c.x[p], c.y[p], c.z[p]);
        for (Layout layout : kLayouts) {
          const Lanes by_itself = read(layout, mode, image.desc(), alone)[0];
          EXPECT_TRUE(same_pixel(by_itself, read(layout, mode, image.desc(), c)[p]))
              << describe(layout, mode, c, p);
        }
      }
    }
  }
}

TEST_P(Read4Lanes, Lane3OfTheBoundsAndUpperPitchBitsPlayNoPart) {
  Image poisoned{image.image_spec()};
  poisoned.fill(
      [](int x, int y, int z, int c) { return ((x + 5 * y + 15 * z) * 4 + c) * 3 % 256 - 128; });
  ImageDescriptor* desc = poisoned.mutable_desc();
  desc->size[3] = kNaN;
  desc->max_coord[3] = kIntMin;
  desc->row_pitch += std::int64_t{0x5A5A5A5A} << 32;
  desc->slice_pitch += std::int64_t{-1} * (std::int64_t{1} << 32) * 3;
  std::mt19937 rng(13);
  for (unsigned mode : kFloatSamplers) {
    for (int round = 0; round < 50; ++round) {
      const Coords c = coords(rng, mode, true);
      for (Layout layout : kLayouts) {
        const Pixels expected = read(layout, mode, image.desc(), c);
        const Pixels actual = read(layout, mode, desc, c);
        for (int p = 0; p < 4; ++p)
          EXPECT_TRUE(same_pixel(expected[p], actual[p])) << describe(layout, mode, c, p);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Read4Lanes, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::batch3d
