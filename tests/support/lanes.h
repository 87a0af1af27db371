// Floats and four-lane vectors as bits, for tests that compare bits rather
// than values (so that -0.0 and NaN payloads are seen): lanes from floats or
// integers, bit comparison, and lanes written out for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "tests/reference/reference.h"

namespace pikta::test {

using reference::Lanes;

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
inline float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }

inline Lanes floats(float x, float y = 0.0f, float z = 0.0f, float w = 0.0f) {
  return {{bits(x), bits(y), bits(z), bits(w)}};
}

inline Lanes ints(std::int32_t x, std::int32_t y = 0, std::int32_t z = 0, std::int32_t w = 0) {
  return {{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
           static_cast<std::uint32_t>(z), static_cast<std::uint32_t>(w)}};
}

// All-zero bits in every lane: the border colour of every result type.
inline constexpr Lanes kZero = {{0, 0, 0, 0}};

inline bool same_bits(const Lanes& a, const Lanes& b) {
  return std::equal(a.bits, a.bits + 4, b.bits);
}

inline bool all_nan(const Lanes& l) {
  return std::all_of(l.bits, l.bits + 4, [](std::uint32_t b) { return std::isnan(from_bits(b)); });
}

// The lanes as hexadecimal words, "3F800000 00000000 ...".
inline std::string hex(const Lanes& l) {
  char text[48];
  std::snprintf(text, sizeof text, "%08X %08X %08X %08X", l.bits[0], l.bits[1], l.bits[2],
                l.bits[3]);
  return text;
}

// The lanes as floats and as bits.
inline std::string show(const Lanes& l) {
  char text[112];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g, %.9g) bits ", from_bits(l.bits[0]),
                from_bits(l.bits[1]), from_bits(l.bits[2]), from_bits(l.bits[3]));
  return text + hex(l);
}

// Succeeds if `actual` has exactly the bits of `expected`; the failure shows both.
inline ::testing::AssertionResult same_lanes(const Lanes& expected, const Lanes& actual) {
  if (same_bits(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  expected " << show(expected) << "\n  actual   " << show(actual);
}

}  // namespace pikta::test

// Fails unless `actual` has exactly the bits of `expected`; `what` is streamed
// into the message (it may hold further << operands).
#define EXPECT_LANES(expected, actual, what) \
  EXPECT_TRUE(::pikta::test::same_lanes((expected), (actual))) << what
