// What the tests of the nearest and integer-coordinate reads share: coordinate
// lanes, images whose texels name their own coordinates, and readable lanes.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "host/image.h"
#include "tests/reference/reference.h"
#include "tests/support/single_reads.h"
#include "tests/support/variants.h"

namespace pikta::test::nearest {

using reference::Dim;
using reference::Lanes;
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

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

inline Lanes floats(float x, float y = 0.0f, float z = 0.0f, float w = 0.0f) {
  return {{std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y),
           std::bit_cast<std::uint32_t>(z), std::bit_cast<std::uint32_t>(w)}};
}

inline Lanes ints(std::int32_t x, std::int32_t y = 0, std::int32_t z = 0, std::int32_t w = 0) {
  return {{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
           static_cast<std::uint32_t>(z), static_cast<std::uint32_t>(w)}};
}

// The tag in channel A of every texel of a coordinate image: it tells a texel
// at (0, 0, 0) from the border colour.
inline constexpr int kTag = 0x5A;

// An image whose texel (x, y, z) holds the bytes x, y, z, kTag.
inline std::unique_ptr<host::Image> coordinate_image(const host::ImageSpec& spec) {
  auto image = std::make_unique<host::Image>(spec);
  image->fill([](int x, int y, int z, int c) {
    return c == 0 ? x : c == 1 ? y : c == 2 ? z : kTag;
  });
  return image;
}

// What an integer-result read of a coordinate image returns for texel (x, y, z).
inline Lanes texel(int x, int y = 0, int z = 0) { return ints(x, y, z, kTag); }

inline const Lanes kBorder = ints(0, 0, 0, 0);

inline bool same_bits(const Lanes& a, const Lanes& b) {
  for (int k = 0; k < 4; ++k)
    if (a.bits[k] != b.bits[k]) return false;
  return true;
}

// Lanes as hexadecimal words, for failure messages.
inline std::string hex(const Lanes& lanes) {
  std::ostringstream out;
  out << std::hex << "(";
  for (int k = 0; k < 4; ++k) out << (k ? ", 0x" : "0x") << lanes.bits[k];
  out << ")";
  return out.str();
}

inline std::string describe(const ReadFunction& fn) {
  static const char* const kDims[] = {"1d", "2d", "3d", "1d_arr", "2d_arr"};
  std::ostringstream out;
  out << "read_" << kDims[static_cast<int>(fn.dim)] << "_" << fn.result << fn.coord << " mode "
      << fn.sampler_mode;
  return out.str();
}

// Test suites parameterized by the variants this processor runs.
class VariantTest : public ::testing::TestWithParam<host::Variant> {
 protected:
  Lanes read(const ReadFunction& fn, const host::Image& image, const Lanes& coord) const {
    return call_single_read(GetParam(), fn, image.desc(), coord);
  }
};

}  // namespace pikta::test::nearest
