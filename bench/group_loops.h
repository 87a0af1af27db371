// Lean timing loops of the batched 2D and 3D reads, compiled once per variant (the
// caller of an AVX10 read must itself be AVX code, so that its vectors travel
// in ymm registers).  Each loop walks a precomputed array of coordinate
// groups, passes each group to the read in registers and folds one float of
// every result into a general register, so that the loop costs a load or two, the
// call and one or two operations per group.  The empty reads have the
// signatures of the real ones and return zeros: timed through the same loops,
// they give the cost of the loops themselves.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "host/variant.h"

namespace pikta::bench {

struct GroupLoops {
  // `x` and `y` hold 4 (read4) or 8 (read8) coordinates per group, 32-byte
  // aligned; `xy` holds one (x, y, 0, 0) vector per pixel, 16-byte aligned.
  std::uint32_t (*read4)(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, const float* x,
                         const float* y, int groups);
  std::uint32_t (*read8)(pikta_read8_2d_fn* fn, const ImageDescriptor* desc, const float* x,
                         const float* y, int groups);
  // `z` as `x` and `y`, 4 coordinates per group.
  std::uint32_t (*read4_3d)(pikta_read4_3d_fn* fn, const ImageDescriptor* desc, const float* x,
                            const float* y, const float* z, int groups);
  // `xy` holds one coordinate vector per pixel ((x, y, z, 0) for 3D reads).
  std::uint32_t (*single)(pikta_read_ff_fn* fn, const ImageDescriptor* desc, const float* xy,
                          int pixels);
  pikta_read4_2d_fn* empty_read4;
  pikta_read8_2d_fn* empty_read8;
  pikta_read4_3d_fn* empty_read4_3d;
  pikta_read_ff_fn* empty_single;
};

const GroupLoops& group_loops(host::Variant variant);

}  // namespace pikta::bench
