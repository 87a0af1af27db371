// The loops of group_loops.h for one variant (PIKTA_NS and the variant's
// instruction-set flags on the command line).
#include <cstring>

#include "bench/group_loops.h"

namespace pikta::bench::PIKTA_NS {
namespace {

// The sink: the first float of each result, folded into a general register
// (vector registers do not survive a call; an accumulator there would go
// through the stack on every iteration).  The read computes every float all
// the same, since the call hides what is used.
std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

std::uint32_t read4(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, const float* x,
                    const float* y, int groups) {
  std::uint32_t acc = 0;
  for (int g = 0; g < groups; ++g) {
    const __m128 gx = _mm_load_ps(x + 4 * g), gy = _mm_load_ps(y + 4 * g);
    acc ^= bits_of(fn(desc, gx, gy)[0]);
  }
  return acc;
}

std::uint32_t read8(pikta_read8_2d_fn* fn, const ImageDescriptor* desc, const float* x,
                    const float* y, int groups) {
  std::uint32_t acc = 0;
  for (int g = 0; g < groups; ++g) {
    pikta_float8 gx, gy;
    std::memcpy(&gx, x + 8 * g, sizeof gx);
    std::memcpy(&gy, y + 8 * g, sizeof gy);
    acc ^= bits_of(fn(desc, gx, gy).v[0]);
  }
  return acc;
}

std::uint32_t read4_3d(pikta_read4_3d_fn* fn, const ImageDescriptor* desc, const float* x,
                       const float* y, const float* z, int groups) {
  std::uint32_t acc = 0;
  for (int g = 0; g < groups; ++g) {
    const __m128 gx = _mm_load_ps(x + 4 * g), gy = _mm_load_ps(y + 4 * g),
                 gz = _mm_load_ps(z + 4 * g);
    acc ^= bits_of(fn(desc, gx, gy, gz)[0]);
  }
  return acc;
}

std::uint32_t single(pikta_read_ff_fn* fn, const ImageDescriptor* desc, const float* xy,
                     int pixels) {
  std::uint32_t acc = 0;
  for (int p = 0; p < pixels; ++p) acc ^= bits_of(fn(desc, _mm_load_ps(xy + 4 * p))[0]);
  return acc;
}

pikta_float16 empty_read4(const ImageDescriptor*, __m128, __m128) { return pikta_float16{}; }

pikta_float32 empty_read8(const ImageDescriptor*, pikta_float8, pikta_float8) {
  pikta_float32 r;
  std::memset(&r, 0, sizeof r);
  return r;
}

pikta_float16 empty_read4_3d(const ImageDescriptor*, __m128, __m128, __m128) {
  return pikta_float16{};
}

__m128 empty_single(const ImageDescriptor*, __m128) { return _mm_setzero_ps(); }

}  // namespace

extern const GroupLoops kGroupLoops;
const GroupLoops kGroupLoops = {&read4,       &read8,       &read4_3d,       &single,
                                &empty_read4, &empty_read8, &empty_read4_3d, &empty_single};

}  // namespace pikta::bench::PIKTA_NS
