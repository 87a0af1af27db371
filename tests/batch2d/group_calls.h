// What the tests of the four- and eight-pixel reads of 2D images share: the
// samplers they serve, their slots, pixel k of a result in either layout, and
// group coordinates in a sampler's units.
#pragma once

#include <pikta/pikta.h>

#include <cstring>

#include "host/image.h"
#include "host/variant.h"
#include "tests/reference/reference.h"

namespace pikta::test::batch2d {

inline constexpr unsigned kFloatSamplers[] = {0,  1,  2,  8,  9,  10, 11, 12,
                                              16, 17, 18, 24, 25, 26, 27, 28};

inline unsigned slot(host::Layout layout, unsigned untransposed, unsigned transposed,
                     unsigned mode) {
  return (layout == host::Layout::transposed ? transposed : untransposed) + mode;
}

inline pikta_read4_2d_fn* read4_slot(host::Variant variant, host::Layout layout, unsigned mode) {
  return host::slot_function<pikta_read4_2d_fn>(
      variant, layout, slot(layout, PIKTA_FT_READ4_2D, PIKTA_FTT_READ4_2D, mode));
}

inline pikta_read8_2d_fn* read8_slot(host::Variant variant, host::Layout layout, unsigned mode) {
  return host::slot_function<pikta_read8_2d_fn>(
      variant, layout, slot(layout, PIKTA_FT_READ8_2D, PIKTA_FTT_READ8_2D, mode));
}

// Pixel k of `n` pixels stored in `layout`.
inline reference::Lanes pixel_of(const float* out, int n, int k, host::Layout layout) {
  reference::Lanes p;
  for (int c = 0; c < 4; ++c) {
    const float v = layout == host::Layout::untransposed ? out[4 * k + c] : out[n * c + k];
    std::memcpy(&p.bits[c], &v, 4);
  }
  return p;
}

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

}  // namespace pikta::test::batch2d
