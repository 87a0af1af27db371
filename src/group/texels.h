// The texels of a group of four pixels and their conversion into the sixteen
// floats of the group, in the group's layout.  Texels stay in vector
// registers from the load to the conversion:
//   - a span (four adjacent texels, one 16-byte load) or four gathered
//     4-byte loads give one vector of four texel words (`Texels`), whose
//     bytes are sign-extended per pixel or picked per channel by shifts;
//   - the untransposed layout sign-extends a gathered texel straight from
//     its 4-byte load, one instruction per texel.
// A border lane (address mode clamp, outside the image) loads nothing and
// reads as four zero bytes.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "group/floats.h"
#include "group/offsets.h"
#include "pixel/channels.h"
#include "simd/bytes.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

// The four texels of a group: 32-bit lane k holds the bytes R, G, B, A of
// pixel k's texel, R in the lowest byte; 0 for a border lane.
struct Texels {
  __m128i words;
};

PIKTA_ALWAYS_INLINE const void* address(std::uintptr_t at) {
  return reinterpret_cast<const void*>(at);
}

// The addresses of the lanes' texels: `base` + the offset of each lane.
struct LaneAddresses {
  std::uintptr_t at[4];
};

PIKTA_ALWAYS_INLINE LaneAddresses lane_addresses(std::uintptr_t base, const LaneOffsets& o) {
  return {{base + lane<0>(o), base + lane<1>(o), base + lane<2>(o), base + lane<3>(o)}};
}

// The word of lane k at `at`, or 0 without a load where bit k of `border` is
// set.
template <int k>
PIKTA_ALWAYS_INLINE std::int32_t word_inside(std::uintptr_t at, unsigned border) {
  return ((border >> k) & 1u) ? 0 : simd::load_pixel(address(at));
}

// The texel of every lane; `guarded`: only of the lanes whose bit of `border`
// is clear, the others load nothing and read as four zero bytes.
template <bool guarded>
PIKTA_ALWAYS_INLINE Texels lane_texels(const LaneAddresses& a, unsigned border) {
  if constexpr (guarded) {
    return {_mm_setr_epi32(word_inside<0>(a.at[0], border), word_inside<1>(a.at[1], border),
                           word_inside<2>(a.at[2], border), word_inside<3>(a.at[3], border))};
  } else {
    return {simd::gather_pixels(address(a.at[0]), address(a.at[1]), address(a.at[2]),
                                address(a.at[3]))};
  }
}

PIKTA_ALWAYS_INLINE Texels load_texels(std::uintptr_t base, const LaneOffsets& o) {
  return lane_texels<false>(lane_addresses(base, o), 0);
}

PIKTA_ALWAYS_INLINE Texels load_texels_inside(std::uintptr_t base, const LaneOffsets& o,
                                              unsigned border) {
  return lane_texels<true>(lane_addresses(base, o), border);
}

// Four adjacent texels of one row, pixel k in word k: one unaligned 16-byte
// load.
PIKTA_ALWAYS_INLINE Texels load_span(std::uintptr_t at) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))};
}

PIKTA_ALWAYS_INLINE Texels load_span(const std::int8_t* at) {
  return load_span(reinterpret_cast<std::uintptr_t>(at));
}

// The data pointer of the image, as the base of the lanes' offsets.
PIKTA_ALWAYS_INLINE std::uintptr_t image_base(const ImageDescriptor* desc) {
  return reinterpret_cast<std::uintptr_t>(desc->data);
}

// The channel-to-float constants in the group's layout: the snorm_scale and
// snorm_min lane of each channel spread over that channel's floats.
struct GroupScale {
  pikta_float16 scale;
  pikta_float16 minimum;

  template <Layout L>
  PIKTA_ALWAYS_INLINE static GroupScale from(const ImageDescriptor* desc) {
    const pixel::ReadScale k = pixel::ReadScale::from(desc);
    return {per_channel<L>(k.scale), per_channel<L>(k.minimum)};
  }
};

// The channel bytes of four texels, each sign-extended into a 32-bit lane,
// as the quarters of the group's layout: quarter n is pixel n (its bytes R,
// G, B, A) untransposed, channel n (byte n of each texel) transposed.
template <Layout L>
struct Channels {
  __m128i quarter[4];
};

template <Layout L>
PIKTA_ALWAYS_INLINE Channels<L> channels_of(const Texels& t) {
  if constexpr (L == Layout::untransposed) {
    const simd::PixelQuad p = simd::sign_extend_pixels(t.words);
    return {{p.pixel[0], p.pixel[1], p.pixel[2], p.pixel[3]}};
  } else {
    return {{simd::channel_of_pixels<0>(t.words), simd::channel_of_pixels<1>(t.words),
             simd::channel_of_pixels<2>(t.words), simd::channel_of_pixels<3>(t.words)}};
  }
}

// The texel of lane k at `at` sign-extended from its own load, or zero
// without a load where bit k of `border` is set.
template <bool guarded, int k>
PIKTA_ALWAYS_INLINE __m128i pixel_bytes(std::uintptr_t at, unsigned border) {
  if (guarded && ((border >> k) & 1u)) return _mm_setzero_si128();
  return simd::sign_extend_bytes(simd::load_pixel(address(at)));
}

// The channels of the span at `at`.  Pixel-major with SSE4.1 or AVX, the
// span is read as four 4-byte loads that sign-extend as they load (SSE2
// sign-extends four pixels at once by unpacking the span).
template <Layout L>
PIKTA_ALWAYS_INLINE Channels<L> span_channels(std::uintptr_t at) {
  if constexpr (L == Layout::untransposed && kHasSse41) {
    return {{pixel_bytes<false, 0>(at, 0), pixel_bytes<false, 1>(at + 4, 0),
             pixel_bytes<false, 2>(at + 8, 0), pixel_bytes<false, 3>(at + 12, 0)}};
  } else {
    return channels_of<L>(load_span(at));
  }
}

// The channels of the texel of every lane; `guarded`: only of the lanes
// whose bit of `border` is clear, the others zero.
template <Layout L, bool guarded = false>
PIKTA_ALWAYS_INLINE Channels<L> lane_channels(const LaneAddresses& a, unsigned border = 0) {
  if constexpr (L == Layout::untransposed) {
    return {{pixel_bytes<guarded, 0>(a.at[0], border), pixel_bytes<guarded, 1>(a.at[1], border),
             pixel_bytes<guarded, 2>(a.at[2], border), pixel_bytes<guarded, 3>(a.at[3], border)}};
  } else {
    return channels_of<L>(lane_texels<guarded>(a, border));
  }
}

// The same for the texel of every lane at `base` + its offset.
template <Layout L, bool guarded = false>
PIKTA_ALWAYS_INLINE Channels<L> gathered_channels(std::uintptr_t base, const LaneOffsets& o,
                                                  unsigned border = 0) {
  return lane_channels<L, guarded>(lane_addresses(base, o), border);
}

// The channel bytes as floats, unscaled.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 raw_floats(const Channels<L>& c) {
  using Int4 = int __attribute__((ext_vector_type(4)));
  using Int8 = int __attribute__((ext_vector_type(8)));
  using Int16 = int __attribute__((ext_vector_type(16)));
  const Int8 low = __builtin_shufflevector(Int4(c.quarter[0]), Int4(c.quarter[1]), 0, 1, 2, 3, 4,
                                           5, 6, 7);
  const Int8 high = __builtin_shufflevector(Int4(c.quarter[2]), Int4(c.quarter[3]), 0, 1, 2, 3,
                                            4, 5, 6, 7);
  const Int16 channels =
      __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return __builtin_convertvector(channels, pikta_float16);
}

// Each byte converted to float, times snorm_scale, then the maximum with
// snorm_min.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 to_float(const Channels<L>& c, const GroupScale& k) {
  return maximum(raw_floats<L>(c) * k.scale, k.minimum);
}

// The channel bytes of the four texels as floats, unscaled.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 raw_channels(const Texels& t) {
  return raw_floats<L>(channels_of<L>(t));
}

// The sixteen floats of the four texels.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 texels_to_float(const Texels& t, const GroupScale& k) {
  return to_float<L>(channels_of<L>(t), k);
}

}  // namespace pikta::PIKTA_NS::group
