// What the write tests compare against: a scalar model of the colour
// conversions, written from the rules alone (plain float arithmetic, no
// vectors, nothing from the library), colour tables that reach every edge of
// those rules, and a canvas that tells exactly which bytes a write changed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "host/host.h"
#include "tests/support/lanes.h"

namespace pikta::test::write_model {

using Bytes = std::array<std::int8_t, 4>;  // one pixel: R, G, B, A
using Color = std::array<float, 4>;

// ---- The conversions -------------------------------------------------------

enum class Clamp { lower_first, upper_first };
enum class Rounding { nearest_even, down };

// The operand order of the hardware minimum and maximum: a NaN in either
// operand gives the second one.
inline float min_of(float a, float b) { return a < b ? a : b; }
inline float max_of(float a, float b) { return a > b ? a : b; }

// Rounds a value of magnitude at most 127 to an integer.  Its whole and
// fractional parts are exact in float at that size.
inline int round_to_int(float v, Rounding mode) {
  int whole = static_cast<int>(v);  // toward zero
  if (static_cast<float>(whole) > v) whole -= 1;
  const float fraction = v - static_cast<float>(whole);
  if (mode == Rounding::down) return whole;
  if (fraction > 0.5f) return whole + 1;
  if (fraction < 0.5f) return whole;
  return whole % 2 == 0 ? whole : whole + 1;
}

// Float colour channel to byte: clamp to [-1, 1] with the colour as first
// operand in the given order, times 127, rounded.
inline std::int8_t float_to_byte(float v, Clamp order, Rounding mode = Rounding::nearest_even) {
  const float clamped =
      order == Clamp::lower_first ? min_of(max_of(v, -1.0f), 1.0f) : max_of(min_of(v, 1.0f), -1.0f);
  return static_cast<std::int8_t>(round_to_int(clamped * 127.0f, mode));
}

inline std::int8_t signed_to_byte(std::int32_t v) {
  return static_cast<std::int8_t>(v < -128 ? -128 : v > 127 ? 127 : v);
}

inline std::int8_t unsigned_to_byte(std::uint32_t v) {
  return static_cast<std::int8_t>(v > 127 ? 127 : v);
}

inline Bytes float_pixel(const Color& c, Clamp order, Rounding mode = Rounding::nearest_even) {
  return {float_to_byte(c[0], order, mode), float_to_byte(c[1], order, mode),
          float_to_byte(c[2], order, mode), float_to_byte(c[3], order, mode)};
}

// Pixels that the four- and eight-pixel writes and the groups of the array
// writes convert together take the upper bound first, except in SSE3.
inline Clamp group_clamp(host::Variant v) {
  return v == host::Variant::sse3 ? Clamp::lower_first : Clamp::upper_first;
}

// ---- Colours -----------------------------------------------------------------

// A float whose product with 127 is exactly `product`, or NaN if there is none
// within a few steps of product / 127.
inline float with_product(float product) {
  const float guess = product / 127.0f;
  float up = guess, down = guess;
  for (int step = 0; step < 8; ++step) {
    if (up * 127.0f == product) return up;
    if (down * 127.0f == product) return down;
    up = std::nextafter(up, kInf);
    down = std::nextafter(down, -kInf);
  }
  return kNaN;
}

// The values where the conversion has an edge: NaNs, infinities, zeros of
// both signs, the bounds and just beyond them, denormals, halves.
inline std::vector<float> special_values() {
  return {kNaN,
          from_bits(0xFFC00000u),  // negative quiet NaN
          from_bits(0x7F800001u),  // signalling NaN
          kInf,
          -kInf,
          0.0f,
          -0.0f,
          1.0f,
          -1.0f,
          0.5f,
          -0.5f,
          0.25f,
          2.0f,
          -2.0f,
          1e30f,
          -1e30f,
          from_bits(1u),  // smallest denormal
          from_bits(0x80000001u),
          from_bits(0x00800000u),  // smallest normal
          std::nextafter(1.0f, 2.0f),
          std::nextafter(-1.0f, -2.0f),
          std::nextafter(1.0f, 0.0f),
          std::nextafter(-1.0f, 0.0f),
          with_product(1.5f),
          with_product(2.5f),
          with_product(-1.5f),
          with_product(-2.5f),
          with_product(126.5f),
          with_product(-126.5f)};
}

// Every value of `special_values`, every exact half product from -127 to 127
// with its two neighbours, and some random bit patterns.
inline std::vector<float> sweep_values() {
  std::vector<float> values = special_values();
  for (int twice = -254; twice <= 254; twice += 1) {
    const float exact = with_product(0.5f * static_cast<float>(twice));
    if (std::isnan(exact)) continue;
    values.push_back(exact);
    values.push_back(std::nextafter(exact, kInf));
    values.push_back(std::nextafter(exact, -kInf));
  }
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < 256; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    values.push_back(from_bits(state));
  }
  return values;
}

// Colours built from `values`: colour i takes values i, i + 1, i + 2, i + 3
// (wrapping), so that every value stands in every channel.
inline std::vector<Color> colors_of(const std::vector<float>& values) {
  std::vector<Color> colors;
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i)
    colors.push_back({values[i], values[(i + 1) % n], values[(i + 2) % n], values[(i + 3) % n]});
  return colors;
}

// ---- Rounding mode -----------------------------------------------------------

// Sets the rounding mode (x87 and SSE alike) for its lifetime.
class RoundingScope {
 public:
  explicit RoundingScope(int mode) : saved_(std::fegetround()) { std::fesetround(mode); }
  ~RoundingScope() { std::fesetround(saved_); }
  RoundingScope(const RoundingScope&) = delete;
  RoundingScope& operator=(const RoundingScope&) = delete;

 private:
  int saved_;
};

// ---- Slots -------------------------------------------------------------------

template <class Fn>
Fn* transposed_slot(host::Variant v, unsigned index) {
  return host::slot_function<Fn>(v, host::Layout::transposed, index);
}

inline __m128 to_vector(const Color& c) { return _mm_loadu_ps(c.data()); }

inline __m128i int_vector(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return _mm_setr_epi32(a, b, c, d);
}

// ---- Images ------------------------------------------------------------------

// A 2D image with rows padded by 8 bytes, whose first pixel lies `data_offset`
// bytes past a page boundary (no guard pages): destinations at every
// alignment.
inline host::ImageSpec offset_image(int width, int height, std::size_t data_offset) {
  host::ImageSpec image_spec;
  image_spec.width = width;
  image_spec.height = height;
  image_spec.row_pitch = 4 * static_cast<std::size_t>(width) + 8;
  image_spec.guard = host::Guard::none;
  image_spec.data_offset = data_offset;
  return image_spec;
}

// ---- Canvas ------------------------------------------------------------------

// An image whose pixels all start as the byte 0x80 (-128), a value that no
// float write ever stores, together with the bytes each pixel should hold.
// `check` compares every pixel of the image, so a write that misses its pixel,
// stores a neighbour or spills over the end of its pixels is seen.
class Canvas {
 public:
  static constexpr std::int8_t kCanary = -128;

  explicit Canvas(const host::ImageSpec& image_spec) : image_(image_spec) {
    image_.fill([](int, int, int, int) { return kCanary; });
  }

  const ImageDescriptor* desc() const { return image_.desc(); }
  host::Image& image() { return image_; }
  std::int8_t* pixel(int x, int y = 0, int z = 0) { return image_.pixel(x, y, z); }

  void expect(int x, int y, int z, const Bytes& bytes) { expected_[{x, y, z}] = bytes; }
  void expect(int x, int y, const Bytes& bytes) { expect(x, y, 0, bytes); }

  ::testing::AssertionResult check() {
    std::ostringstream errors;
    int wrong = 0;
    for (int z = 0; z < image_.depth(); ++z)
      for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
          const auto it = expected_.find({x, y, z});
          const Bytes want =
              it == expected_.end() ? Bytes{kCanary, kCanary, kCanary, kCanary} : it->second;
          Bytes got;
          std::memcpy(got.data(), image_.pixel(x, y, z), 4);
          if (got != want && ++wrong <= 8)
            errors << "\n  pixel (" << x << ", " << y << ", " << z << "): " << hex(got)
                   << ", expected " << hex(want);
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ" << errors.str();
  }

  static std::string hex(const Bytes& b) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", b[0] & 0xFF, b[1] & 0xFF, b[2] & 0xFF,
                  b[3] & 0xFF);
    return text;
  }

 private:
  host::Image image_;
  std::map<std::tuple<int, int, int>, Bytes> expected_;
};

}  // namespace pikta::test::write_model
