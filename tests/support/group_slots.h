// What the tests of the four- and eight-pixel reads share: the samplers those
// reads serve, their slots in the tables, pixel k of a result
// stored in either layout, and the comparison of pixels with a model.
#pragma once

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cstring>

#include "host/variant.h"
#include "tests/reference/reference.h"
#include "tests/support/lanes.h"
#include "tests/support/layouts.h"

namespace pikta::test {

// Every SamplerMode of the float reads: the slots of each group read block.
inline constexpr unsigned kFloatSamplers[] = {0,  1,  2,  8,  9,  10, 11, 12,
                                              16, 17, 18, 24, 25, 26, 27, 28};

// The slot of `mode` in the block that the table of `layout` starts at
// `untransposed` or `transposed`.
inline unsigned table_slot(host::Layout layout, unsigned untransposed, unsigned transposed,
                           unsigned mode) {
  return (layout == host::Layout::transposed ? transposed : untransposed) + mode;
}

inline pikta_read4_2d_fn* read4_2d_slot(host::Variant variant, host::Layout layout, unsigned mode) {
  return host::slot_function<pikta_read4_2d_fn>(
      variant, layout, table_slot(layout, PIKTA_FT_READ4_2D, PIKTA_FTT_READ4_2D, mode));
}

inline pikta_read8_2d_fn* read8_2d_slot(host::Variant variant, host::Layout layout, unsigned mode) {
  return host::slot_function<pikta_read8_2d_fn>(
      variant, layout, table_slot(layout, PIKTA_FT_READ8_2D, PIKTA_FTT_READ8_2D, mode));
}

inline pikta_read4_3d_fn* read4_3d_slot(host::Variant variant, host::Layout layout, unsigned mode) {
  return host::slot_function<pikta_read4_3d_fn>(
      variant, layout, table_slot(layout, PIKTA_FT_READ4_3D, PIKTA_FTT_READ4_3D, mode));
}

// Pixel k of `n` pixels stored in `layout`, as R, G, B, A.
inline reference::Lanes pixel_of(const float* out, int n, int k, host::Layout layout) {
  reference::Lanes p;
  for (int c = 0; c < 4; ++c) {
    const float v = layout == host::Layout::untransposed ? out[4 * k + c] : out[n * c + k];
    std::memcpy(&p.bits[c], &v, 4);
  }
  return p;
}

// Succeeds if `actual` is the pixel `expected` names: the same bits, or NaN
// in both where the payload of a NaN result is open; the failure shows both.
inline ::testing::AssertionResult same_pixel(const reference::Lanes& expected,
                                             const reference::Lanes& actual) {
  if (reference::lanes_match(expected, actual, true)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\n  expected " << show(expected) << "\n  actual   " << show(actual);
}

}  // namespace pikta::test
