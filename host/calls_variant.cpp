// The per-variant thunks of calls.h; compiled once per variant (PIKTA_NS and
// the variant's instruction-set flags on the command line).
#include <cstring>

#include "host/calls.h"

namespace pikta::host::PIKTA_NS {
namespace {

// Copies through memcpy, so `p` needs only float alignment, although the vector type itself is
// 32-byte aligned.
pikta_float8 load8(const float* p) {
  pikta_float8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

__m128 load4(const float* p) {
  __m128 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void write8(pikta_write8_fn* fn, const float colors[32], const ImageDescriptor* desc,
            const std::int32_t coord[4]) {
  __m128i c;
  std::memcpy(&c, coord, sizeof c);
  // Vector k takes colors[8k] to colors[8k + 7], so the third starts at element 16 of the 32.
  fn(load8(colors), load8(colors + 8), load8(colors + 16), load8(colors + 24), desc, c);
}

void read4_2d(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, const float x[4],
              const float y[4], float out[16]) {
  const pikta_float16 r = fn(desc, load4(x), load4(y));
  std::memcpy(out, &r, sizeof r);
}

void read4_3d(pikta_read4_3d_fn* fn, const ImageDescriptor* desc, const float x[4],
              const float y[4], const float z[4], float out[16]) {
  const pikta_float16 r = fn(desc, load4(x), load4(y), load4(z));
  std::memcpy(out, &r, sizeof r);
}

void read8_2d(pikta_read8_2d_fn* fn, const ImageDescriptor* desc, const float x[8],
              const float y[8], float out[32]) {
  const pikta_float32 r = fn(desc, load8(x), load8(y));
  // Copies only the array member, 32 floats or 128 bytes, which `out` must have room for.
  std::memcpy(out, r.v, sizeof r.v);
}

}  // namespace

// A const object at namespace scope has internal linkage in C++; this earlier extern declaration
// lets calls.cpp link to the definition below.
extern const VariantCalls kCalls;
const VariantCalls kCalls = {&write8, &read4_2d, &read4_3d, &read8_2d};

}  // namespace pikta::host::PIKTA_NS
