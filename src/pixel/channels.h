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

// AVX: the same conversion for two pixels at once, one in each half of a
// 256-bit vector, with the two entries in both halves.
struct ReadScaleTwice {
  __m256 scale;
  __m256 minimum;

  static ReadScaleTwice from(const ImageDescriptor* desc) {
    const char* base = static_cast<const char*>(desc->read_constants);
    return {_mm256_broadcast_ps(reinterpret_cast<const __m128*>(base + PIKTA_RC_SNORM_SCALE)),
            _mm256_broadcast_ps(reinterpret_cast<const __m128*>(base + PIKTA_RC_SNORM_MIN))};
  }
};

inline __m256 pixels_to_float(std::int32_t first, std::int32_t second, const ReadScaleTwice& k) {
  const __m256 channels = _mm256_cvtepi32_ps(simd::sign_extend_bytes(first, second));
  return _mm256_max_ps(_mm256_mul_ps(channels, k.scale), k.minimum);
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

// The clamp order of the groups of four pixels that the four- and eight-pixel
// writes and the array writes convert together: upper bound first where
// SSE4.1 is available (a NaN channel stores 127), lower bound first in the
// SSE2 build (a NaN channel stores -127).  Pixels converted one at a time
// always take the lower bound first.
inline constexpr ClampOrder kGroupClampOrder =
    kHasSse41 ? ClampOrder::upper_first : ClampOrder::lower_first;

// One float colour to the four bytes of a pixel (R in the lowest byte): lower
// bound first, narrowed by saturation.
inline std::int32_t float_to_pixel(__m128 color, const WriteScale& k) {
  return simd::pack_saturate(float_to_channels<ClampOrder::lower_first>(color, k));
}

// A signed-integer colour to a pixel: each channel saturated to [-128, 127].
inline std::int32_t signed_to_pixel(__m128i color) { return simd::pack_saturate(color); }

// An unsigned-integer colour to a pixel: each channel limited to 0x7FFFFFFF
// as an unsigned number, so that the signed saturation gives 0 to 127.
inline std::int32_t unsigned_to_pixel(__m128i color) {
  return simd::pack_saturate(simd::min_unsigned_with_int_max(color));
}

// Four pixel-major float colours (R, G, B, A each) to the sixteen bytes of
// four adjacent pixels, narrowed by saturation.
template <ClampOrder order>
inline __m128i pixels_to_bytes(__m128 p0, __m128 p1, __m128 p2, __m128 p3, const WriteScale& k) {
  return simd::pack_saturate(float_to_channels<order>(p0, k), float_to_channels<order>(p1, k),
                             float_to_channels<order>(p2, k), float_to_channels<order>(p3, k));
}

// Four channel-major float vectors (lane k of each for pixel k) to the sixteen
// bytes of four adjacent pixels: the low byte of each converted channel, no
// saturation (with the host's constants every value is already in range).
template <ClampOrder order>
inline __m128i channels_to_bytes(__m128 r, __m128 g, __m128 b, __m128 a, const WriteScale& k,
                                 __m128i byte_mask) {
  return simd::pack_channel_bytes(float_to_channels<order>(r, k), float_to_channels<order>(g, k),
                                  float_to_channels<order>(b, k), float_to_channels<order>(a, k),
                                  byte_mask);
}

}  // namespace pikta::PIKTA_NS::pixel
