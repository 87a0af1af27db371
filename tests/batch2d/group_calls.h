// What the tests of the four- and eight-pixel reads of 2D images share: group
// coordinates in a sampler's units, and the check of a read4 and a read8 call
// against the scalar model of the group reads.
#pragma once

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <string>

#include "host/calls.h"
#include "host/image.h"
#include "host/variant.h"
#include "tests/reference/group_reference.h"
#include "tests/support/group_slots.h"

namespace pikta::test::batch2d {

// The group's coordinates (texel units, members x[4] and y[4]) in the units
// of `mode`: divided by the extent for normalized samplers.
template <class Group>
void to_sampler_units(const host::Image& image, unsigned mode, const Group& g, float x[4],
                      float y[4]) {
  const bool normalized = (mode & PIKTA_NORMALIZED_COORDS) != 0;
  for (int k = 0; k < 4; ++k) {
    x[k] = normalized ? g.x[k] / image.width() : g.x[k];
    y[k] = normalized ? g.y[k] / image.height() : g.y[k];
  }
}

// Reads the eight coordinates (x[k], y[k]), in the units of `mode`, with the
// read8 slot of `mode` and `layout` and their first four with its read4 slot,
// and expects every pixel to be the group model's, bit for bit (NaN by
// NaN-ness).  `halves[h]` names the group of pixels 4h to 4h + 3 in failure
// messages.  Returns the model's path of the first four.
inline reference::GroupPath expect_read4_and_read8_match_the_model(
    host::Variant variant, host::Layout layout, unsigned mode, const host::Image& image,
    const float x[8], const float y[8], const std::string halves[2]) {
  const ImageDescriptor* desc = image.desc();
  const reference::GroupRead expected[2] = {reference::read4_2d(*desc, mode, x, y),
                                            reference::read4_2d(*desc, mode, x + 4, y + 4)};
  const auto& calls = host::variant_calls(variant);
  alignas(32) float out4[16], out8[32];
  calls.read4_2d(read4_2d_slot(variant, layout, mode), desc, x, y, out4);
  calls.read8_2d(read8_2d_slot(variant, layout, mode), desc, x, y, out8);
  for (int k = 0; k < 8; ++k) {
    const reference::GroupRead& half = expected[k / 4];
    const reference::Lanes& want = half.pixel[k % 4];
    const std::string what = halves[k / 4] + ", mode " + std::to_string(mode) + ", " +
                             layout_name(layout) + ", pixel " + std::to_string(k % 4) + ", " +
                             reference::path_name(half.path);
    if (k < 4) EXPECT_TRUE(same_pixel(want, pixel_of(out4, 4, k, layout))) << "read4 " << what;
    EXPECT_TRUE(same_pixel(want, pixel_of(out8, 8, k, layout))) << "read8 " << what;
  }
  return expected[0].path;
}

}  // namespace pikta::test::batch2d
