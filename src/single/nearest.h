// The single reads that need no interpolation: nearest filtering at float
// coordinates and every read at integer coordinates, of 2D images (1D images
// go through them as images of height 1), 3D images and array images (1D
// arrays likewise).
//
// One path for all of them: the coordinate lanes become texel indices at once
// in one vector; address mode clamp takes its only branch, to the border
// colour, on the image's axes at once; an array image's layer replaces lane 2
// of the indices; then one 4-byte load and one conversion of the four
// channels.
#pragma once

#include <pikta/pikta.h>

#include <type_traits>

#include "pixel/channels.h"
#include "sampling/nearest_index.h"
#include "sampling/sampler.h"
#include "simd/pixel_address.h"
#include "simd/vec.h"
#include "single/layer.h"

namespace pikta::PIKTA_NS::single {

using sampler::Address;
using sampler::Sampler;
using sampling::integer_index;
using sampling::nearest_index;
using sampling::NearestIndex;

enum class ImageKind { image2d, image3d, array };

// The result type: the first type letter of a read's name.
enum class Result { f, i, u };

template <Result R>
using ResultVector = std::conditional_t<R == Result::f, __m128, __m128i>;

// The coordinate lanes that can put a texel outside the image: x and y, and z
// of a 3D image (an array image's layer never does).
template <ImageKind K>
inline constexpr int kBoundedAxes = K == ImageKind::image3d ? 0b111 : 0b011;

inline __m128i load_max_coord(const ImageDescriptor* desc) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(desc->max_coord));
}

template <Sampler S>
inline NearestIndex texel_index(const ImageDescriptor* desc, __m128 coord) {
  return nearest_index<S>(coord, _mm_load_ps(desc->size), load_max_coord(desc));
}

template <Sampler S>
inline NearestIndex texel_index(const ImageDescriptor* desc, __m128i coord) {
  static_assert(!S.normalized && !S.linear, "integer coordinates are unnormalized and nearest");
  return integer_index<S.address>(coord, load_max_coord(desc));
}

// The layer of an array image, in lane 2.
template <Sampler S>
inline __m128i layer_lane(const ImageDescriptor* desc, __m128 coord) {
  return layer_index(coord, desc);
}

template <Sampler S>
inline __m128i layer_lane(const ImageDescriptor* desc, __m128i coord) {
  // clamp_none at integer coordinates bounds the layer by max_coord alone and
  // never reads size; the other modes apply the layer rule.
  if constexpr (S.address == Address::none) {
    return integer_index<Address::edge>(coord, load_max_coord(desc)).index;
  } else {
    return layer_index(coord, desc);
  }
}

template <Result R>
inline ResultVector<R> convert_texel(const ImageDescriptor* desc, std::int32_t texel) {
  if constexpr (R == Result::f) {
    return pixel::pixel_to_float(texel, pixel::ReadScale::from(desc));
  } else if constexpr (R == Result::i) {
    return pixel::pixel_to_signed(texel);
  } else {
    return pixel::pixel_to_unsigned(texel);
  }
}

// The border colour: all-zero bits in every lane, +0.0 for float results.
template <Result R>
inline ResultVector<R> border_colour() {
  if constexpr (R == Result::f) {
    return _mm_setzero_ps();
  } else {
    return _mm_setzero_si128();
  }
}

// The read of sampler S (address mode only, for integer coordinates) on an
// image of kind K at `coord` (float or signed 32-bit lanes).
template <Sampler S, ImageKind K, Result R, class Coord>
inline ResultVector<R> read_nearest(const ImageDescriptor* desc, Coord coord) {
  NearestIndex at = texel_index<S>(desc, coord);
  if constexpr (S.address == Address::clamp) {
    if (simd::sign_mask(at.outside) & kBoundedAxes<K>) return border_colour<R>();
  }
  if constexpr (K == ImageKind::array) {
    at.index = simd::with_lane2_of(at.index, layer_lane<S>(desc, coord));
  }
  const std::int32_t z = K == ImageKind::image2d ? 0 : simd::lane<2>(at.index);
  const simd::LowLanes xy = simd::low_lanes(at.index);
  const std::int8_t* texel = simd::pixel_address(desc, xy.lane0, xy.lane1, z);
  return convert_texel<R>(desc, simd::load_pixel(texel));
}

}  // namespace pikta::PIKTA_NS::single
