// Calls of the four-pixel reads of 3D images from the tables, with the group's
// four pixels taken apart, and the check of a group against the model.
#pragma once

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/calls.h"
#include "host/image.h"
#include "host/variant.h"
#include "tests/reference/group3d_reference.h"
#include "tests/support/group_slots.h"
#include "tests/support/lanes.h"
#include "tests/support/sampler_modes.h"
#include "tests/support/variants.h"

namespace pikta::test::batch3d {

using host::Guard;
using host::Image;
using host::ImageKind;
using host::ImageSpec;
using host::Layout;
using host::Variant;
using reference::Lanes;

// The coordinates of a group: lane p of each axis for pixel p.
struct Coords {
  float x[4], y[4], z[4];
};

// Every pixel of one coordinate triple.
inline Coords same_in_every_lane(float x, float y, float z) {
  return {{x, x, x, x}, {y, y, y, y}, {z, z, z, z}};
}

using Pixels = std::array<Lanes, 4>;

// The four pixels of the read4 3D slot of `mode` in the table of `layout`.
inline Pixels read4(Variant variant, Layout layout, unsigned mode, const ImageDescriptor* desc,
                    const Coords& c) {
  alignas(32) float out[16];
  host::variant_calls(variant).read4_3d(read4_3d_slot(variant, layout, mode), desc, c.x, c.y, c.z,
                                        out);
  Pixels pixels;
  for (int p = 0; p < 4; ++p) pixels[p] = pixel_of(out, 4, p, layout);
  return pixels;
}

// The model's four pixels.
inline Pixels model(const ImageDescriptor* desc, unsigned mode, const Coords& c) {
  Pixels pixels;
  for (int p = 0; p < 4; ++p)
    pixels[p] = reference::read4_3d_pixel(*desc, mode, c.x[p], c.y[p], c.z[p]);
  return pixels;
}

inline std::string describe(Layout layout, unsigned mode, const Coords& c, int p) {
  char text[160];
  std::snprintf(text, sizeof text, "%s mode %u pixel %d at (%.9g, %.9g, %.9g)", layout_name(layout),
                mode, p, c.x[p], c.y[p], c.z[p]);
  return text;
}

class Read4Test : public ::testing::TestWithParam<Variant> {
 protected:
  Pixels read(Layout layout, unsigned mode, const ImageDescriptor* desc, const Coords& c) const {
    return read4(GetParam(), layout, mode, desc, c);
  }

  // Both layouts against the model, pixel by pixel.
  void expect_model(unsigned mode, const ImageDescriptor* desc, const Coords& c,
                    const std::string& what = "") const {
    const Pixels expected = model(desc, mode, c);
    for (Layout layout : kLayouts) {
      const Pixels actual = read(layout, mode, desc, c);
      for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(same_pixel(expected[p], actual[p]))
            << what << " " << describe(layout, mode, c, p);
    }
  }
};

}  // namespace pikta::test::batch3d
