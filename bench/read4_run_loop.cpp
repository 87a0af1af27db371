// The per-variant read4 loops of read4_run_loop.h; compiled once per variant
// (PIKTA_NS and the variant's instruction-set flags on the command line).
#include "bench/read4_run_loop.h"

#include <immintrin.h>

namespace pikta::bench::PIKTA_NS {

// Items past the last whole group are dropped: a count of 18 gives four calls and 16 items. The
// stores need 16-byte aligned planes.
void read4_run_loop(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, std::int32_t start,
                    int count, float* const planes[4], const float origin[2], const float step[2],
                    bool transposed) {
  const __m128 ox = _mm_set1_ps(origin[0]), oy = _mm_set1_ps(origin[1]);
  const __m128 sx = _mm_set1_ps(step[0]), sy = _mm_set1_ps(step[1]);
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  for (int g = 0; g < count / 4; ++g) {
    // Item numbers are converted from integers for each group (start 0, group 2: 8, 9, 10, 11) and
    // multiplied by the step, so rounding errors don't build up along the run.
    const __m128 t = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(start + 4 * g), lanes));
    const pikta_float16 r =
        fn(desc, _mm_add_ps(ox, _mm_mul_ps(sx, t)), _mm_add_ps(oy, _mm_mul_ps(sy, t)));
    // Each four floats of a transposed result are one channel of four pixels, so group g fills
    // floats 4g to 4g + 3 of every plane.
    if (transposed) {
      _mm_store_ps(planes[0] + 4 * g, __m128(__builtin_shufflevector(r, r, 0, 1, 2, 3)));
      _mm_store_ps(planes[1] + 4 * g, __m128(__builtin_shufflevector(r, r, 4, 5, 6, 7)));
      _mm_store_ps(planes[2] + 4 * g, __m128(__builtin_shufflevector(r, r, 8, 9, 10, 11)));
      _mm_store_ps(planes[3] + 4 * g, __m128(__builtin_shufflevector(r, r, 12, 13, 14, 15)));
    } else {
      // Only planes[0] is written here, 16 floats per group.
      float* at = planes[0] + 16 * g;
      _mm_store_ps(at, __m128(__builtin_shufflevector(r, r, 0, 1, 2, 3)));
      _mm_store_ps(at + 4, __m128(__builtin_shufflevector(r, r, 4, 5, 6, 7)));
      _mm_store_ps(at + 8, __m128(__builtin_shufflevector(r, r, 8, 9, 10, 11)));
      _mm_store_ps(at + 12, __m128(__builtin_shufflevector(r, r, 12, 13, 14, 15)));
    }
  }
}

}  // namespace pikta::bench::PIKTA_NS
