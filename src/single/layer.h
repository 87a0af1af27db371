// The layer rule of array images: coordinate lane 2 becomes the layer index.
// The layer is never scaled by normalized coordinates, never filtered across
// and never outside the image: z is rounded to an integral value (halves to
// even), bounded above by the layer count - 1 (a NaN z takes that bound) and
// below by 0.
#pragma once

#include <pikta/pikta.h>

#include "simd/minmax.h"
#include "simd/round.h"

namespace pikta::PIKTA_NS::single {

// z rounded to an integral value, halves to even, on every lane, up to the
// sign of a zero result, which no layer index depends on.
//
// SSE2 has no rounding instruction: a value whose magnitude is below
// round_limit (2^23 from the host; false for NaN) is converted to an integer
// in the current rounding mode and back; any other value, already integral or
// NaN, passes unchanged.
inline __m128 round_layer(__m128 z, const ImageDescriptor* desc) {
  if constexpr (kHasSse41) {
    (void)desc;
    return _mm_round_ps(z, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  } else {
    const __m128 limit = simd::load_entry(desc->read_constants, PIKTA_RC_ROUND_LIMIT);
    const __m128 convert = _mm_cmplt_ps(simd::abs(z), limit);
    return simd::select(convert, simd::to_float(simd::round_to_int_current_mode(z)), z);
  }
}

// The layer index of float coordinate lane 2, in lane 2 of the result (the
// other lanes are computed alongside and mean nothing).
inline __m128i layer_index(__m128 coord, const ImageDescriptor* desc) {
  const __m128 size = _mm_load_ps(desc->size);
  const __m128 top = _mm_add_ps(size, _mm_set1_ps(-1.0f));
  const __m128 r = simd::max(simd::min(round_layer(coord, desc), top), _mm_setzero_ps());
  return simd::trunc_to_int(r);
}

// The layer index of integer coordinate lane 2 for the clamp and clamp_edge
// reads: the layer rule on z converted to float, then clamped once more as an
// integer to [0, max_coord lane 2].
inline __m128i layer_index(__m128i coord, const ImageDescriptor* desc) {
  const __m128i max_coord = _mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord));
  const __m128i layer = layer_index(simd::to_float(coord), desc);
  return simd::max_int(simd::min_int(layer, max_coord), _mm_setzero_si128());
}

}  // namespace pikta::PIKTA_NS::single
