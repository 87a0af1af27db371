// Every lane of a four- or eight-pixel read is the single read of the same
// sampler at that lane's coordinates, in both layouts, for 2D and 3D images,
// on scattered coordinates (no group shaped for a side-by-side fast path).
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <algorithm>
#include <random>

#include "host/calls.h"
#include "host/image.h"
#include "tests/support/group_slots.h"
#include "tests/support/lanes.h"
#include "tests/support/single_reads.h"
#include "tests/support/variants.h"

namespace {

using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;
using pikta::reference::Dim;
using pikta::reference::Lanes;
using pikta::test::kFloatSamplers;
using pikta::test::kLayouts;
using pikta::test::pixel_of;

// The single float read of `mode` of an image of `dim` at (x, y, z).
Lanes single_read(Variant variant, Dim dim, unsigned mode, const ImageDescriptor* desc, float x,
                  float y, float z) {
  // The 2D test passes 0 for z, so one helper serves both dimensions.
  return pikta::test::call_single_read(variant, {dim, 'f', 'f', mode}, desc,
                                       pikta::test::floats(x, y, z));
}

// Coordinates around and beyond an image of extent `size` along one axis, in
// texel units or normalized.
float coordinate(std::mt19937& rng, float size, bool normalized) {
  // For an extent of 13 in texel units the draws run from -3.9 to 16.9, so about three in eight
  // fall outside the image.
  std::uniform_real_distribution<float> spread(-0.3f, 1.3f);
  const float u = spread(rng);
  return normalized ? u : u * size;
}

// The fixture holds no state. Each test builds its own image and seeds its own generator, so every
// variant is checked on the same coordinates.
class GroupLanes : public ::testing::TestWithParam<Variant> {};

TEST_P(GroupLanes, Read4And8Of2DImagesEqualSingleReads) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 13, .height = 7});
  // The sum is never negative, so the remainder stays in 0..255 and the texel in -128..127. For x
  // = 1, y = 2, c = 1 it is 298 % 256 - 128 = -86. Neighbours differ, so a read at the wrong texel
  // or channel shows up.
  image.fill([](int x, int y, int, int c) { return (x * 37 + y * 101 + c * 59) % 256 - 128; });
  const auto& calls = pikta::host::variant_calls(GetParam());
  // The fixed seed makes a failure repeatable. The generator lives outside the mode loop, so each
  // mode continues the sequence with new coordinates.
  std::mt19937 rng(7);
  for (unsigned mode : kFloatSamplers) {
    const bool normalized = (mode & 8) != 0;
    // Linear clamp_none and repeat modes need coordinates within their limits.
    const bool inside_only = (mode & 7) == 0 || (mode & 7) >= 3;
    for (int round = 0; round < 64; ++round) {
      // The four-pixel read uses the first four entries of these arrays and the eight-pixel read
      // all of them.
      float x[8], y[8];
      for (int k = 0; k < 8; ++k) {
        x[k] = coordinate(rng, 13, normalized);
        y[k] = coordinate(rng, 7, normalized);
        if (inside_only) {
          // The limits are the centres of the first and last texels. A draw of -0.2 becomes -2.6
          // in texel units and is raised to 0.5; normalized, it is raised to 0.5 / 13.
          const float lo = normalized ? 0.5f / 13 : 0.5f, hi = normalized ? 12.5f / 13 : 12.5f;
          x[k] = std::clamp(x[k], lo, hi);
          y[k] = std::clamp(y[k], normalized ? 0.5f / 7 : 0.5f, normalized ? 6.5f / 7 : 6.5f);
        }
      }
      for (Layout layout : kLayouts) {
        alignas(32) float out4[16], out8[32];
        calls.read4_2d(pikta::test::read4_2d_slot(GetParam(), layout, mode), image.desc(), x, y,
                       out4);
        calls.read8_2d(pikta::test::read8_2d_slot(GetParam(), layout, mode), image.desc(), x, y,
                       out8);
        for (int k = 0; k < 8; ++k) {
          // The expected pixel does not depend on the layout: pixel_of takes lane k out of either
          // arrangement, given the group size.
          const Lanes expected = single_read(GetParam(), Dim::d2, mode, image.desc(), x[k], y[k], 0);
          // out4 holds lanes 0 to 3 only, so a higher k must not reach it.
          if (k < 4) {
            EXPECT_LANES(expected, pixel_of(out4, 4, k, layout),
                         "read4 mode " << mode << " " << pikta::test::layout_name(layout));
          }
          EXPECT_LANES(expected, pixel_of(out8, 8, k, layout),
                       "read8 mode " << mode << " " << pikta::test::layout_name(layout));
        }
      }
    }
  }
}

TEST_P(GroupLanes, Read4Of3DImagesEqualsSingleReads) {
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 5, .height = 3, .depth = 4});
  image.fill(
      [](int x, int y, int z, int c) { return (x * 37 + y * 101 + z * 53 + c * 59) % 256 - 128; });
  const auto& calls = pikta::host::variant_calls(GetParam());
  std::mt19937 rng(11);
  for (unsigned mode : kFloatSamplers) {
    const bool normalized = (mode & 8) != 0;
    const bool inside_only = (mode & 7) == 0 || (mode & 7) >= 3;
    const float size[3] = {5, 3, 4};
    for (int round = 0; round < 64; ++round) {
      // One row per axis, so each row can be passed directly as the x, y or z array of the call.
      float c[3][4];
      for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 4; ++k) {
          c[axis][k] = coordinate(rng, size[axis], normalized);
          if (inside_only) {
            // Dividing by s turns texel limits into normalized ones: for the extent of 5, 0.5 to
            // 4.5 becomes 0.1 to 0.9.
            const float s = normalized ? size[axis] : 1.0f;
            c[axis][k] = std::clamp(c[axis][k], 0.5f / s, (size[axis] - 0.5f) / s);
          }
        }
      for (Layout layout : kLayouts) {
        alignas(32) float out[16];
        calls.read4_3d(pikta::test::read4_3d_slot(GetParam(), layout, mode), image.desc(), c[0],
                       c[1], c[2], out);
        for (int k = 0; k < 4; ++k) {
          EXPECT_LANES(
              single_read(GetParam(), Dim::d3, mode, image.desc(), c[0][k], c[1][k], c[2][k]),
              pixel_of(out, 4, k, layout),
              "mode " << mode << " " << pikta::test::layout_name(layout));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, GroupLanes, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
