// Calls whose argument passing depends on the caller's instruction set.
//
// Vectors of eight and sixteen floats travel in 256-bit registers between AVX
// code and in 128-bit registers or memory between SSE code, so a caller of an
// AVX10 entry must itself be AVX code.  These thunks are compiled once per
// variant with that variant's flags and take plain arrays.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "host/variant.h"

namespace pikta::host {

struct VariantCalls {
  // Eight-pixel write: `colors` holds the four eight-float vectors, one after
  // the other, in the layout the slot expects.
  void (*write8)(pikta_write8_fn* fn, const float colors[32], const ImageDescriptor* desc,
                 const std::int32_t coord[4]);
  // Four-pixel reads: `out` receives the sixteen floats in the slot's layout.
  void (*read4_2d)(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, const float x[4],
                   const float y[4], float out[16]);
  void (*read4_3d)(pikta_read4_3d_fn* fn, const ImageDescriptor* desc, const float x[4],
                   const float y[4], const float z[4], float out[16]);
  // Eight-pixel read: `out` receives the 32 floats.
  void (*read8_2d)(pikta_read8_2d_fn* fn, const ImageDescriptor* desc, const float x[8],
                   const float y[8], float out[32]);
};

const VariantCalls& variant_calls(Variant variant);

}  // namespace pikta::host
