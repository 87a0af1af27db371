// The texels of a group of four pixels: one 4-byte load per lane (or none, for
// a lane that address mode clamp puts outside the image) and the conversion
// of the four texels' channel bytes into the sixteen floats of the group, in
// the group's layout.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <cstring>

#include "group/floats.h"
#include "group/offsets.h"
#include "pixel/channels.h"
#include "simd/bytes.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::group {

// The four texels of a group: word k holds the bytes R, G, B, A of pixel k's
// texel, R in the lowest byte; 0 for a border lane.
struct Texels {
  std::int32_t word[4];
};

// The texel of every lane at `base` + its offset.
PIKTA_ALWAYS_INLINE Texels load_texels(std::uintptr_t base, const LaneOffsets& o) {
  auto at = [&](std::uintptr_t offset) {
    return simd::load_pixel(reinterpret_cast<const void*>(base + offset));
  };
  return {{at(lane<0>(o)), at(lane<1>(o)), at(lane<2>(o)), at(lane<3>(o))}};
}

// The same for the lanes whose bit of `border` is clear; the others load
// nothing and read as four zero bytes.  Lanes are taken in order 0 to 3.
PIKTA_ALWAYS_INLINE Texels load_texels_inside(std::uintptr_t base, const LaneOffsets& o,
                                              unsigned border) {
  Texels t{{0, 0, 0, 0}};
  auto load = [&](int k, std::uintptr_t offset) {
    if (((border >> k) & 1u) == 0) {
      t.word[k] = simd::load_pixel(reinterpret_cast<const void*>(base + offset));
    }
  };
  load(0, lane<0>(o));
  load(1, lane<1>(o));
  load(2, lane<2>(o));
  load(3, lane<3>(o));
  return t;
}

// Four adjacent texels of one row, pixel k in word k: one unaligned 16-byte
// load.
PIKTA_ALWAYS_INLINE Texels load_span(std::uintptr_t at) {
  Texels t;
  std::memcpy(t.word, reinterpret_cast<const void*>(at), sizeof t.word);
  return t;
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

// The channel bytes of the four texels, each sign-extended into a 32-bit
// lane, in the layout: per pixel (the four bytes of one texel) or per
// channel (byte c of each texel: shifted to the top of its lane, then
// arithmetically back down).
template <Layout L>
PIKTA_ALWAYS_INLINE __m128i channel_bytes(const Texels& t, int n) {
  if constexpr (L == Layout::untransposed) {
    return simd::sign_extend_bytes(t.word[n]);
  } else {
    const __m128i words = _mm_setr_epi32(t.word[0], t.word[1], t.word[2], t.word[3]);
    const __m128i top = _mm_sll_epi32(words, _mm_cvtsi32_si128(24 - 8 * n));
    return _mm_srai_epi32(top, 24);
  }
}

// The channel bytes of the four texels as floats, unscaled.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 raw_channels(const Texels& t) {
  using Int4 = int __attribute__((ext_vector_type(4)));
  using Int8 = int __attribute__((ext_vector_type(8)));
  using Int16 = int __attribute__((ext_vector_type(16)));
  const Int4 q0 = channel_bytes<L>(t, 0), q1 = channel_bytes<L>(t, 1);
  const Int4 q2 = channel_bytes<L>(t, 2), q3 = channel_bytes<L>(t, 3);
  const Int8 low = __builtin_shufflevector(q0, q1, 0, 1, 2, 3, 4, 5, 6, 7);
  const Int8 high = __builtin_shufflevector(q2, q3, 0, 1, 2, 3, 4, 5, 6, 7);
  const Int16 channels =
      __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return __builtin_convertvector(channels, pikta_float16);
}

// The sixteen floats of the four texels: each byte converted to float, times
// snorm_scale, then the maximum with snorm_min.
template <Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 texels_to_float(const Texels& t, const GroupScale& k) {
  return maximum(raw_channels<L>(t) * k.scale, k.minimum);
}

}  // namespace pikta::PIKTA_NS::group
