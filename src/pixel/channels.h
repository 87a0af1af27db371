// The conversions between `pikta` channel bytes and float or integer colours.
#pragma once

#include <pikta/pikta.h>

#include "simd/bytes.h"
#include "simd/minmax.h"
#include "simd/round.h"

namespace pikta::PIKTA_NS::pixel {

// The two ReadConstants entries of the channel-to-float conversion.
struct ReadScale {
  __m128 scale;    // snorm_scale
  __m128 minimum;  // snorm_min

  static ReadScale from(const ImageDescriptor* desc) {
    return {simd::load_entry(desc->read_constants, PIKTA_RC_SNORM_SCALE),
            simd::load_entry(desc->read_constants, PIKTA_RC_SNORM_MIN)};
  }
};

// Channels (sign-extended bytes) to floats: byte x snorm_scale, then the
// maximum with snorm_min, the product first.  No upper clamp.
inline __m128 channels_to_float(__m128i channels, const ReadScale& k) {
  return simd::max(_mm_mul_ps(simd::to_float(channels), k.scale), k.minimum);
}

// One pixel's bytes to four floats R, G, B, A.
inline __m128 pixel_to_float(std::int32_t pixel, const ReadScale& k) {
  return channels_to_float(simd::sign_extend_bytes(pixel), k);
}

// One pixel's bytes as signed or unsigned integers, unscaled.
inline __m128i pixel_to_signed(std::int32_t pixel) { return simd::sign_extend_bytes(pixel); }
inline __m128i pixel_to_unsigned(std::int32_t pixel) { return simd::zero_extend_bytes(pixel); }

// The three WriteConstants entries of the float-to-byte conversion.
struct WriteScale {
  __m128 scale;    // write_scale
  __m128 maximum;  // write_max
  __m128 minimum;  // write_min

  static WriteScale from(const void* write_constants) {
    return {simd::load_entry(write_constants, PIKTA_WC_WRITE_SCALE),
            simd::load_entry(write_constants, PIKTA_WC_WRITE_MAX),
            simd::load_entry(write_constants, PIKTA_WC_WRITE_MIN)};
  }
};

// Which bound of the colour clamp is applied first.  The colour is the first
// operand of both operations, so a NaN channel takes the bound applied first.
enum class ClampOrder { lower_first, upper_first };

// Float colour channels to 32-bit integers: clamped to [write_min, write_max],
// multiplied by write_scale and converted in the current rounding mode.
template <ClampOrder order>
inline __m128i float_to_channels(__m128 color, const WriteScale& k) {
  const __m128 clamped = order == ClampOrder::lower_first
                             ? simd::min(simd::max(color, k.minimum), k.maximum)
                             : simd::max(simd::min(color, k.maximum), k.minimum);
  return simd::round_to_int_current_mode(_mm_mul_ps(clamped, k.scale));
}

}  // namespace pikta::PIKTA_NS::pixel
