// The row values of the runs: four items' values on one texel row, from
// their texels (texel_windows.h loads them), in the run's own layout L:
// untransposed, floats 4j to 4j + 3 hold item j's R, G, B and A (the order of
// the texels' bytes in the image); transposed, floats 4c to 4c + 3 hold
// channel c of items 0 to 3.  Every form is one operation per register on all
// sixteen floats (two 256-bit registers in AVX, four 128-bit ones in the SSE
// builds), each rounded to single precision in the order written and never
// fused, the single read's operations per channel, so every layout and build
// gives the same bits, and a group is stored as it is computed.
//
//   converted(pixels)           item j = texel j converted:
//                               max(byte x snorm_scale, snorm_min)
//   interpolated(c0, c1, w)     c0 + w (c1 - c0): converted texels along x,
//                               or two rows' values along y
//   integer_interpolated(...)   (q0 + w (q1 - q0)) x snorm_scale with the
//                               bytes raised to snorm_byte_min first: it
//                               differs from the interpolation of converted
//                               texels in the last bits (by less than 2^-21)
//                               and needs no lower bound
//   row_values<F>(texels, w)    the row values of a texel quad in form F:
//                               plain (the first texels converted) or integer
//                               (integer_interpolated)
//   following(previous, items)  item 3 of `previous`, then items 0 to 2 of
//                               `items`: the texels one column on, for the
//                               runs that convert each texel once
//   SharedTexelsRow<k>          the row values at a step of k = +-1 with
//                               interpolation, each texel converted once and
//                               carried to the next group
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "group/floats.h"
#include "pixel/channels.h"
#include "run/texel_windows.h"
#include "simd/bytes.h"
#include "simd/group.h"
#include "simd/minmax.h"
#include "simd/vec.h"

namespace pikta::PIKTA_NS::run {

// Four items' values in the run's layout.
using Items = pikta_float16;
using simd::Layout;

// The constants of the forms.  Each entry holds one value in all four lanes
// (snorm_scale, snorm_min), so the entry itself serves as every quarter of
// the sixteen floats in either layout: one register, which a loop that holds
// the constants by value keeps for all four items (or channels).
struct ItemConstants {
  pixel::ReadScale scale;  // snorm_scale, snorm_min
  __m128i byte_min;        // snorm_byte_min, sixteen bytes

  static ItemConstants from(const ImageDescriptor* desc) {
    return {pixel::ReadScale::from(desc),
            simd::load_entry_int(desc->read_constants, PIKTA_RC_SNORM_BYTE_MIN)};
  }

  PIKTA_ALWAYS_INLINE Items scale_of_items() const { return in_every_quarter(scale.scale); }
  PIKTA_ALWAYS_INLINE Items minimum_of_items() const { return in_every_quarter(scale.minimum); }

  PIKTA_ALWAYS_INLINE static Items in_every_quarter(__m128 v) {
    return simd::join_quarters(v, v, v, v);
  }
};

// The bytes of four pixels (pixel j in 32-bit lane j), each sign-extended
// into its own 32-bit lane, in layout L: pixel j's bytes in lanes 4j to
// 4j + 3, or byte c of pixel j in lane 4c + j.
using ItemInts = std::int32_t __attribute__((ext_vector_type(16)));

template <Layout L>
PIKTA_ALWAYS_INLINE ItemInts widened(__m128i pixels) {
  if constexpr (L == Layout::untransposed) {
    using Bytes = signed char __attribute__((ext_vector_type(16)));
    return __builtin_convertvector(Bytes(pixels), ItemInts);
  } else {
    using Int4 = std::int32_t __attribute__((ext_vector_type(4)));
    using Int8 = std::int32_t __attribute__((ext_vector_type(8)));
    const Int8 low =
        __builtin_shufflevector(Int4(simd::channel_of_pixels<0>(pixels)),
                                Int4(simd::channel_of_pixels<1>(pixels)), 0, 1, 2, 3, 4, 5, 6, 7);
    const Int8 high =
        __builtin_shufflevector(Int4(simd::channel_of_pixels<2>(pixels)),
                                Int4(simd::channel_of_pixels<3>(pixels)), 0, 1, 2, 3, 4, 5, 6, 7);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
}

// The pixel-major widening of a conversion in SSE2: the bytes interleaved
// with their signs, then the words with theirs, so that every bit of every
// operand is part of the result.  The compiler's own widening shifts the
// bytes down from the top of their lanes and unpacks them with whatever
// register is at hand, whose discarded lanes then chain a group's conversion
// to the end of the group before; the signs are hidden from the optimiser so
// that it keeps this form.  (The integer-domain form, which widens twice and
// subtracts, is faster with the compiler's.)
PIKTA_ALWAYS_INLINE ItemInts widened_with_signs(__m128i pixels) {
  using Int4 = std::int32_t __attribute__((ext_vector_type(4)));
  using Int8 = std::int32_t __attribute__((ext_vector_type(8)));
  __m128i signs = _mm_cmpgt_epi8(_mm_setzero_si128(), pixels);
  __asm__("" : "+x"(signs));
  const __m128i low = _mm_unpacklo_epi8(pixels, signs);
  const __m128i high = _mm_unpackhi_epi8(pixels, signs);
  const __m128i low_signs = _mm_unpacklo_epi8(signs, signs);
  const __m128i high_signs = _mm_unpackhi_epi8(signs, signs);
  const Int8 first =
      __builtin_shufflevector(Int4(_mm_unpacklo_epi16(low, low_signs)),
                              Int4(_mm_unpackhi_epi16(low, low_signs)), 0, 1, 2, 3, 4, 5, 6, 7);
  const Int8 second =
      __builtin_shufflevector(Int4(_mm_unpacklo_epi16(high, high_signs)),
                              Int4(_mm_unpackhi_epi16(high, high_signs)), 0, 1, 2, 3, 4, 5, 6, 7);
  return __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                 15);
}

template <Layout L>
PIKTA_ALWAYS_INLINE Items converted(__m128i pixels, const ItemConstants& k) {
  ItemInts q;
  if constexpr (L == Layout::untransposed && !kHasSse41) {
    q = widened_with_signs(pixels);
  } else {
    q = widened<L>(pixels);
  }
  return group::maximum(__builtin_convertvector(q, Items) * k.scale_of_items(),
                        k.minimum_of_items());
}

// The pixels at four addresses, pixel-major, each pixel's bytes
// sign-extended as they are loaded (one instruction a pixel with SSE4.1), no
// shuffle between load and conversion.
PIKTA_ALWAYS_INLINE ItemInts pixels_at(const std::int8_t* p0, const std::int8_t* p1,
                                       const std::int8_t* p2, const std::int8_t* p3) {
  using Int4 = std::int32_t __attribute__((ext_vector_type(4)));
  using Int8 = std::int32_t __attribute__((ext_vector_type(8)));
  const auto at = [](const std::int8_t* p) __attribute__((always_inline)) {
    return Int4(simd::sign_extend_bytes(simd::load_pixel(p)));
  };
  const Int8 low = __builtin_shufflevector(at(p0), at(p1), 0, 1, 2, 3, 4, 5, 6, 7);
  const Int8 high = __builtin_shufflevector(at(p2), at(p3), 0, 1, 2, 3, 4, 5, 6, 7);
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

PIKTA_ALWAYS_INLINE Items converted_pixels(const std::int8_t* p0, const std::int8_t* p1,
                                           const std::int8_t* p2, const std::int8_t* p3,
                                           const ItemConstants& k) {
  return group::maximum(
      __builtin_convertvector(pixels_at(p0, p1, p2, p3), Items) * k.scale_of_items(),
      k.minimum_of_items());
}

// The integer-domain interpolation of the pixels at four addresses and their
// right neighbours, pixel-major: the bytes raised to snorm_byte_min after
// their sign extension, which is the same as before it (the entry's first
// four bytes in every item: all sixteen hold the same byte).
PIKTA_ALWAYS_INLINE Items integer_interpolated_pixels(const std::int8_t* p0, const std::int8_t* p1,
                                                      const std::int8_t* p2, const std::int8_t* p3,
                                                      Items w, const ItemConstants& k) {
  using Int4 = std::int32_t __attribute__((ext_vector_type(4)));
  const Int4 bound = simd::sign_extend_bytes(_mm_cvtsi128_si32(k.byte_min));
  const ItemInts floor =
      __builtin_shufflevector(bound, bound, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
  const auto raised = [&](ItemInts q) __attribute__((always_inline)) {
    return q > floor ? q : floor;
  };
  const ItemInts q0 = raised(pixels_at(p0, p1, p2, p3));
  const ItemInts q1 = raised(pixels_at(p0 + 4, p1 + 4, p2 + 4, p3 + 4));
  const Items d = __builtin_convertvector(q1 - q0, Items);
  return (__builtin_convertvector(q0, Items) + w * d) * k.scale_of_items();
}

PIKTA_ALWAYS_INLINE Items interpolated(Items c0, Items c1, Items w) {
  return group::lerp(c0, c1, w);
}

// Per channel q0' = max(q0, snorm_byte_min), q1' likewise, d = q1' - q0' in
// 32-bit integers; (float(q0') + w float(d)) x snorm_scale, no maximum
// after it.
template <Layout L>
PIKTA_ALWAYS_INLINE Items integer_interpolated(__m128i first, __m128i second, Items w,
                                               const ItemConstants& k) {
  const ItemInts q0 = widened<L>(simd::max_bytes(first, k.byte_min));
  const ItemInts q1 = widened<L>(simd::max_bytes(second, k.byte_min));
  const Items d = __builtin_convertvector(q1 - q0, Items);
  return (__builtin_convertvector(q0, Items) + w * d) * k.scale_of_items();
}

// The forms of a run that steps by whole texels, from its texel quads: every
// item has the origin's weight w.
enum class TexelForm { plain, integer };

template <TexelForm F, Layout L>
PIKTA_ALWAYS_INLINE Items row_values(const TexelQuad& texels, Items w, const ItemConstants& k) {
  if constexpr (F == TexelForm::plain) {
    return converted<L>(texels.first, k);
  } else {
    return integer_interpolated<L>(texels.first, texels.second, w, k);
  }
}

template <Layout L>
PIKTA_ALWAYS_INLINE Items following(Items previous, Items items) {
  if constexpr (L == Layout::untransposed) {
    return __builtin_shufflevector(previous, items, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                   24, 25, 26, 27);
  } else {
    return __builtin_shufflevector(previous, items, 3, 16, 17, 18, 7, 20, 21, 22, 11, 24, 25, 26,
                                   15, 28, 29, 30);
  }
}

// One weight for every item, or lane j of `w` for item j.
PIKTA_ALWAYS_INLINE Items same_weight(float w) { return Items(w); }
template <Layout L>
PIKTA_ALWAYS_INLINE Items item_weights(__m128 w) {
  return group::per_pixel<L>(w);
}

// Whether the forms in layout L take their texels one by one, each
// sign-extended as it is loaded (pixel-major with SSE4.1: one instruction a
// texel, no shuffle between load and conversion), rather than from wide loads
// and shuffles.
template <Layout L>
inline constexpr bool kTexelsOneByOne = kHasSse41&& L == Layout::untransposed;

// A row at a step of k = +-1 with interpolation: item j's second texel is
// item j + 1's first, so each group converts four texels, forward X + 1 to
// X + 4, backward X to X - 3, and takes the one its items share with the
// group before from that group: `previous` holds it converted (texel X
// forward, X + 1 backward).
template <int k, Layout L>
struct SharedTexelsRow {
  static_assert(k == 1 || k == -1, "the steps whose items share texels");
  Items previous;
  Items w;
  ItemConstants consts;

  // The row of the first group, item 0's first texel at `at`.
  static SharedTexelsRow from(const std::int8_t* at, Items w, const ItemConstants& c) {
    const std::int8_t* shared = k == 1 ? at : texel_at(at, 1);
    return {converted<L>(_mm_set1_epi32(simd::load_pixel(shared)), c), w, c};
  }

  // The four texels a group converts: its items' second texels forward
  // (X + 1 to X + 4), their first texels backward (X to X - 3).
  PIKTA_ALWAYS_INLINE Items operator()(const std::int8_t* at) {
    if constexpr (kTexelsOneByOne<L>) {
      const std::int8_t* p = k == 1 ? texel_at(at, 1) : at;
      return next(
          converted_pixels(p, texel_at(p, k), texel_at(p, 2 * k), texel_at(p, 3 * k), consts));
    } else {
      return next(converted<L>(fresh_texels(row_window<k, true>(at)), consts));
    }
  }

  // The far-edge group of a transposed clamp_edge run, whose item 3 takes
  // the row's edge texel twice.
  PIKTA_ALWAYS_INLINE Items edge(const std::int8_t* at) {
    if constexpr (kTexelsOneByOne<L>) {
      const std::int8_t* p = k == 1 ? texel_at(at, 1) : at;
      return next(
          converted_pixels(p, texel_at(p, k), texel_at(p, 2 * k), texel_at(p, 2 * k), consts));
    } else {
      return next(converted<L>(fresh_texels(edge_window<k>(at)), consts));
    }
  }

  PIKTA_ALWAYS_INLINE static __m128i fresh_texels(const TexelQuad& t) {
    return k == 1 ? t.second : t.first;
  }

  PIKTA_ALWAYS_INLINE Items next(Items fresh) {
    const Items shifted = following<L>(previous, fresh);
    previous = fresh;
    return k == 1 ? interpolated(shifted, fresh, w) : interpolated(fresh, shifted, w);
  }
};

}  // namespace pikta::PIKTA_NS::run
