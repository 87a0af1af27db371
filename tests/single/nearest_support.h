// What the tests of the nearest and integer-coordinate reads share: their
// SamplerModes and images whose texels name their own coordinates.
#pragma once

#include <memory>

#include "host/image.h"
#include "tests/reference/reference.h"
#include "tests/support/lanes.h"
#include "tests/support/single_reads.h"
#include "tests/support/variants.h"

namespace pikta::test::nearest {

using reference::Dim;
using reference::ReadFunction;

// SamplerMode values of the reads under test.
enum Mode : unsigned {
  kNone = 0,  // clamp_none, also at integer coordinates
  kClamp = 1,
  kEdge = 2,
  kNormNone = 8,
  kNormClamp = 9,
  kNormEdge = 10,
  kNormRepeat = 11,
  kNormMirrored = 12,
};

inline constexpr unsigned kFloatModes[] = {kNone,      kClamp,    kEdge,       kNormNone,
                                           kNormClamp, kNormEdge, kNormRepeat, kNormMirrored};
inline constexpr unsigned kIntegerModes[] = {kNone, kClamp, kEdge};

// The tag in channel A of every texel of a coordinate image: it tells a texel
// at (0, 0, 0) from the border colour.
inline constexpr int kTag = 0x5A;

// An image whose texel (x, y, z) holds the bytes x, y, z, kTag.
inline std::unique_ptr<host::Image> coordinate_image(const host::ImageSpec& image_spec) {
  auto image = std::make_unique<host::Image>(image_spec);
  image->fill([](int x, int y, int z, int c) {
    return c == 0 ? x : c == 1 ? y : c == 2 ? z : kTag;
  });
  return image;
}

// What an integer-result read of a coordinate image returns for texel (x, y, z).
inline Lanes texel(int x, int y = 0, int z = 0) { return ints(x, y, z, kTag); }

// The border colour, which a clamp read returns outside the image.
inline constexpr Lanes kBorder = kZero;

}  // namespace pikta::test::nearest
