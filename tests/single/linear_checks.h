// What the tests of the linear single reads share: calls by dimension and
// SamplerMode, the converted value of a texel and the interpolation written
// out as the rules state them, a fill pattern, and tables of cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/host.h"
#include "tests/reference/reference.h"
#include "tests/support/lanes.h"
#include "tests/support/sampler_modes.h"
#include "tests/support/single_reads.h"
#include "tests/support/variants.h"

namespace pikta::test::linear {

using host::Guard;
using host::Image;
using host::ImageKind;
using host::ImageSpec;
using host::Variant;
using reference::Dim;

// The linear SamplerModes: unnormalized clamp_none, clamp, clamp_edge, then
// normalized clamp_none, clamp, clamp_edge, clamp_repeat, clamp_mirrored_repeat.
enum Mode : unsigned {
  kNone = 16,
  kClamp = 17,
  kEdge = 18,
  kNormNone = 24,
  kNormClamp = 25,
  kNormEdge = 26,
  kRepeat = 27,
  kMirrored = 28,
};
inline constexpr unsigned kLinearModes[] = {kNone,      kClamp,    kEdge,   kNormNone,
                                            kNormClamp, kNormEdge, kRepeat, kMirrored};

inline Lanes read(Variant v, Dim dim, unsigned mode, const ImageDescriptor* desc,
                  const Lanes& coord) {
  return call_single_read(v, {dim, 'f', 'f', mode}, desc, coord);
}

// The converted value of the texel at `p`: the byte times the host's
// snorm_scale, then at least -1.0.
inline Lanes converted(const std::int8_t* p) {
  Lanes l;
  for (int c = 0; c < 4; ++c) {
    l.bits[c] = bits(std::max(static_cast<float>(p[c]) * PIKTA_SNORM_SCALE, -1.0f));
  }
  return l;
}

inline Lanes texel(const Image& image, int x, int y = 0, int z = 0) {
  return converted(image.pixel(x, y, z));
}

// p + w (q - p), per channel, each operation rounded.
inline Lanes lerp(const Lanes& p, const Lanes& q, float w) {
  Lanes l;
  for (int c = 0; c < 4; ++c) {
    const float a = from_bits(p.bits[c]);
    const float b = from_bits(q.bits[c]);
    const float difference = b - a;
    const float product = w * difference;
    l.bits[c] = bits(a + product);
  }
  return l;
}

// Channel bytes that vary with every coordinate and channel and include the
// extremes -128, -127 and 127.
inline int pattern(int x, int y, int z, int c) {
  static constexpr int kBytes[] = {-128, 127, -127, 0, 64, -9, 13, 104, -52, 1, -1, 90, -77};
  return kBytes[(x * 7 + y * 5 + z * 3 + c * 11 + x * y) % 13];
}

inline ImageSpec image_spec(ImageKind kind, int width, int height = 1, int depth = 1,
                            Guard guard = Guard::image_at_end) {
  ImageSpec s;
  s.kind = kind;
  s.width = width;
  s.height = height;
  s.depth = depth;
  s.guard = guard;
  return s;
}

// ---- Tables of cases with their expected values ----------------------------------

// The expected result of a case on an image.
using Expect = std::function<Lanes(const Image&)>;

struct Case {
  const char* what;
  Dim dim;
  unsigned mode;
  Lanes coord;
  Expect expected;
};

// Every lane NaN stands for "NaN in every channel", whatever the payload.
inline const Lanes kNaNLanes = floats(kNaN, kNaN, kNaN, kNaN);

inline bool matches(const Lanes& expected, const Lanes& actual) {
  return same_bits(expected, actual) || (all_nan(expected) && all_nan(actual));
}

inline void check(Variant v, const Image& image, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Lanes expected = c.expected(image);
    const Lanes actual = read(v, c.dim, c.mode, image.desc(), c.coord);
    EXPECT_TRUE(matches(expected, actual))
        << c.what << " (mode " << c.mode << ", coordinate " << show(c.coord) << ")\n  expected "
        << show(expected) << "\n  actual   " << show(actual);
  }
}

// The converted texel (x, y, z) of the image.
inline Expect at(int x, int y = 0, int z = 0) {
  return [=](const Image& i) { return texel(i, x, y, z); };
}
inline Expect zero() {
  return [](const Image&) { return kZero; };
}
inline Expect nan() {
  return [](const Image&) { return kNaNLanes; };
}
// lerp(first, second, w) of two expectations.
inline Expect mix(Expect first, Expect second, float w) {
  return [=](const Image& i) { return lerp(first(i), second(i), w); };
}

// A signalling NaN coordinate and the quiet NaN that a read returns for it,
// in every channel.
struct NaNPayload {
  float coordinate;
  Lanes result;
};
inline NaNPayload signalling_nan(std::uint32_t payload, bool negative = false) {
  const std::uint32_t sign = negative ? 0x80000000u : 0u;
  const std::uint32_t quiet = sign | 0x7FC00000u | payload;
  return {from_bits(sign | 0x7F800000u | payload), {{quiet, quiet, quiet, quiet}}};
}

class LinearRead : public SingleReadTest {
 protected:
  using SingleReadTest::read;
  Lanes read(Dim dim, unsigned mode, const ImageDescriptor* desc, const Lanes& coord) const {
    return read({dim, 'f', 'f', mode}, desc, coord);
  }
};

}  // namespace pikta::test::linear
