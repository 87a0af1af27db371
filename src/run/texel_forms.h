// The row values of the runs that step by whole texels: every item of such a
// run has the fractional position of the run's origin, so its value on one
// texel row comes from one texel, or from a texel and its right neighbour
// with the origin's weight, and two rows are blended with the origin's row
// weight.  Four items are formed at once, channel-major (plane c, lane j:
// channel c of item j), so that one weight vector serves every channel.
//
//   plain      the texel converted: max(byte x snorm_scale, snorm_min)
//   converted  both texels converted, then c0 + w (c1 - c0): the single
//              read's interpolation
//   integer    interpolated before scaling: q0, q1 raised to at least
//              snorm_byte_min (-127), d = q1 - q0 in 32-bit integers,
//              (q0 + w d) x snorm_scale; it differs from `converted` in the
//              last bits (by less than 2^-21) and needs no lower bound
//   lerp       two rows blended: v + w (v' - v)
// Every operation rounds to single precision in the order written, never
// fused.
#pragma once

#include <pikta/pikta.h>

#include <type_traits>

#include "pixel/channels.h"
#include "simd/bytes.h"
#include "simd/group.h"
#include "simd/lerp.h"
#include "simd/minmax.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::run {

// The texels of four items on one row: item j's first texel in 32-bit lane j
// of `first` and, where the items interpolate along x, its right neighbour in
// lane j of `second`.
struct TexelQuad {
  __m128i first;
  __m128i second;
};

// Four items' values channel-major: c[n] holds channel n of item j in lane j.
struct Planes {
  __m128 c[4];
};

enum class TexelForm { plain, converted, integer };

// The ReadConstants entries of the forms.
struct TexelConstants {
  pixel::ReadScale scale;  // snorm_scale, snorm_min
  __m128i byte_min;        // snorm_byte_min

  static TexelConstants from(const ImageDescriptor* desc) {
    return {pixel::ReadScale::from(desc),
            simd::load_entry_int(desc->read_constants, PIKTA_RC_SNORM_BYTE_MIN)};
  }
};

template <class Fn>
PIKTA_ALWAYS_INLINE Planes for_each_channel(Fn fn) {
  return {{fn(std::integral_constant<int, 0>{}), fn(std::integral_constant<int, 1>{}),
           fn(std::integral_constant<int, 2>{}), fn(std::integral_constant<int, 3>{})}};
}

// Channel n of four pixels as floats, converted.
template <int n>
PIKTA_ALWAYS_INLINE __m128 converted_channel(__m128i pixels, const pixel::ReadScale& k) {
  return pixel::channels_to_float(simd::channel_of_pixels<n>(pixels), k);
}

// The four items' values on one row in form F with the column weight `w`
// (lane j for item j).
template <TexelForm F>
PIKTA_ALWAYS_INLINE Planes row_values(const TexelQuad& texels, __m128 w, const TexelConstants& k) {
  if constexpr (F == TexelForm::plain) {
    return for_each_channel([&](auto n) __attribute__((always_inline)) {
      return converted_channel<n>(texels.first, k.scale);
    });
  } else if constexpr (F == TexelForm::converted) {
    return for_each_channel([&](auto n) __attribute__((always_inline)) {
      return simd::lerp(converted_channel<n>(texels.first, k.scale),
                        converted_channel<n>(texels.second, k.scale), w);
    });
  } else {
    const __m128i first = simd::max_int8(texels.first, k.byte_min);
    const __m128i second = simd::max_int8(texels.second, k.byte_min);
    return for_each_channel([&](auto n) __attribute__((always_inline)) {
      const __m128i q0 = simd::channel_of_pixels<n>(first);
      const __m128i d = _mm_sub_epi32(simd::channel_of_pixels<n>(second), q0);
      const __m128 s = _mm_add_ps(simd::to_float(q0), _mm_mul_ps(w, simd::to_float(d)));
      return _mm_mul_ps(s, k.scale.scale);
    });
  }
}

// Two rows' values blended with the row weight `w`: top + w (bottom - top).
PIKTA_ALWAYS_INLINE Planes lerp(const Planes& top, const Planes& bottom, __m128 w) {
  return for_each_channel([&](auto n) __attribute__((always_inline)) {
    return simd::lerp(top.c[n], bottom.c[n], w);
  });
}

// The group of the four items in layout L.
template <simd::Layout L>
PIKTA_ALWAYS_INLINE pikta_float16 group_of(const Planes& p) {
  return simd::group_of_channels<L>(p.c[0], p.c[1], p.c[2], p.c[3]);
}

}  // namespace pikta::PIKTA_NS::run
