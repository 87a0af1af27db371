// The scalar model of the four-pixel reads of 3D images, on the axis rules of
// the single-read model: one pixel at a time, written from the group reads'
// own rules and sharing no code with the library.
//   Nearest: the single read's index rules; beyond the caller's limits an
//   index that clamp_none or a repeat mode would put below 0 is 0.
//   Trilinear: every corner of the cell loaded (clamp: the corners inside
//   the image), every step taken, x, then y, then z; clamp_none indices
//   bounded to [0, max_coord] and repeat-mode indices raised to 0 beyond the
//   caller's limits; under clamp an axis whose t is infinite is not
//   interpolated.
//   Texel (i, j, k) at data + 4 i + j R + k P, i sign-extended, j and k
//   unsigned, R and P the low 32 bits of the pitches.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "tests/reference/reference.h"

namespace pikta::reference {

// Pixel p (R, G, B, A as bits) of the four-pixel 3D read of `sampler_mode`
// at (x[p], y[p], z[p]); `access`, when given, records every texel load.
Lanes read4_3d_pixel(const ImageDescriptor& desc, unsigned sampler_mode, float x, float y, float z,
                     Access* access = nullptr);

}  // namespace pikta::reference
