// Every nearest and integer-coordinate read against the independent scalar
// reference model, bit for bit, on every variant: a corpus that crosses the
// special values of each axis (NaN, infinities, zeros, the extent and its
// neighbours, the repeat and mirror seams, magnitudes beyond 32 bits) with
// each other and with random coordinates, on small, padded and degenerate
// images between guard pages.  Equality with the reference in every variant
// is the promised equality of the variants.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tests/single/nearest_support.h"

namespace pikta::test::nearest {
namespace {

struct Shape {
  const char* name;
  host::ImageSpec image_spec;
  Dim dim;
  // A 1D image under the second convention: y is 0 and row_pitch is 0.
  bool one_row = false;
};

std::vector<Shape> shapes() {
  using host::Guard;
  using host::ImageKind;
  return {
      {"2D 1x1", {.kind = ImageKind::image2d, .width = 1, .height = 1}, Dim::d2},
      {"2D 4x1",
       {.kind = ImageKind::image2d, .width = 4, .height = 1, .guard = Guard::image_at_start},
       Dim::d2},
      {"2D 13x7", {.kind = ImageKind::image2d, .width = 13, .height = 7}, Dim::d2},
      {"2D 13x7, padded rows",
       {.kind = ImageKind::image2d,
        .width = 13,
        .height = 7,
        .row_pitch = 13 * 4 + 9,
        .guard = Guard::image_at_start},
       Dim::d2},
      {"2D 5x3, rows at page ends",
       {.kind = ImageKind::image2d, .width = 5, .height = 3, .guard = Guard::rows_at_page_end},
       Dim::d2},
      {"1D 6, row_pitch 0",
       {.kind = ImageKind::image1d, .width = 6, .zero_row_pitch = true},
       Dim::d2,
       true},
      {"3D 1x1x1", {.kind = ImageKind::image3d, .width = 1, .height = 1, .depth = 1}, Dim::d3},
      {"3D 4x3x2", {.kind = ImageKind::image3d, .width = 4, .height = 3, .depth = 2}, Dim::d3},
      {"3D 5x3x4, padded rows and slices",
       {.kind = ImageKind::image3d,
        .width = 5,
        .height = 3,
        .depth = 4,
        .row_pitch = 5 * 4 + 3,
        .slice_pitch = (5 * 4 + 3) * 3 + 17,
        .guard = Guard::image_at_start},
       Dim::d3},
      {"2D array 5x3, 1 layer",
       {.kind = ImageKind::array2d, .width = 5, .height = 3, .depth = 1},
       Dim::arr2},
      {"2D array 5x3, 4 layers, padded",
       {.kind = ImageKind::array2d,
        .width = 5,
        .height = 3,
        .depth = 4,
        .row_pitch = 5 * 4 + 6,
        .slice_pitch = (5 * 4 + 6) * 3 + 10},
       Dim::arr2},
      {"1D array 7, 4 layers, row_pitch 0",
       {.kind = ImageKind::array1d,
        .width = 7,
        .depth = 4,
        .zero_row_pitch = true,
        .guard = Guard::image_at_start},
       Dim::arr2,
       true},
  };
}

// Bytes that cover -128, -127, 127 and 0 and differ between neighbours.
int pattern(int x, int y, int z, int c) {
  return static_cast<std::int8_t>((x * 37 + y * 101 + z * 53 + c * 71 + 13) & 0xFF);
}

// The float values an axis of extent `s` is read at.
std::vector<float> float_axis_values(float s, std::mt19937& random) {
  std::vector<float> values = {
      kNaN, kInf, -kInf, 0.0f, -0.0f, -0.5f, 0.5f, 0.5f - 0x1p-25f,
      // The repeat and mirror seams, in normalized units.
      1.0f, 2.0f, -1e-10f, std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f), 1.5f,
      // The extent and its neighbours, in texel units.
      s, std::nextafter(s, 0.0f), std::nextafter(s, 2 * s), s + 0.5f, s - 1.0f,
      // Far beyond the image and beyond 32-bit indices.
      1e20f, -1e20f, -3e9f, 3e9f, 2147483520.0f, -2147483648.0f};
  std::uniform_real_distribution<float> anywhere(-1.5f * s, 2.5f * s);
  std::uniform_real_distribution<float> normalized(-1.5f, 2.5f);
  for (int k = 0; k < 4; ++k) {
    values.push_back(anywhere(random));
    values.push_back(normalized(random));
  }
  return values;
}

std::vector<std::int32_t> int_axis_values(std::int32_t m) {
  return {kIntMin, kIntMin + 1, -16777217, -1, 0, 1, m - 1, m, m + 1, m + 2, 16777217, kIntMax};
}

const float kLayerValues[] = {0.5f,          0.50000006f, 1.5f,  2.5f, 3.5f,  -0.3f,
                              -0.0f,         1e10f,       kNaN,  kInf, -kInf, 8388607.5f,
                              2147483648.0f, 3.0f,        -1.5f, 1.0f};

// Whether a coordinate lies within what the caller keeps for the mode on the
// axes the image bounds (the layer of an array image needs no limit).
bool within_caller_limits(const Shape& shape, unsigned mode, char coord_type, const Lanes& coord,
                          const ImageDescriptor& desc, bool sse3) {
  const unsigned address = mode & 7;
  const int bounded_axes = shape.dim == Dim::d3 ? 3 : 2;
  for (int axis = 0; axis < bounded_axes; ++axis) {
    if (coord_type == 'i') {
      std::int32_t c;
      std::memcpy(&c, &coord.bits[axis], 4);
      if (address == kNone && (c < 0 || c > desc.max_coord[axis])) return false;
      continue;
    }
    const float c = from_bits(coord.bits[axis]);
    const float s = desc.size[axis];
    const float u = (mode & 8) ? s * c : c;
    if (address == kNone && !(u >= 0.0f && u < s)) return false;
    // Beyond 2^31 only SSE3's rounding departs from the rules; the others
    // follow them for every finite value.
    if (address >= 3 && !(std::isfinite(c) && (!sse3 || std::fabs(c) < 2147483648.0f)))
      return false;
  }
  return true;
}

class ReferenceTest : public SingleReadTest {
 protected:
  void compare(const Shape& shape, const host::Image& image, char coord_type,
               const std::vector<Lanes>& coords) {
    const bool sse3 = GetParam() == host::Variant::sse3;
    for (unsigned mode :
         coord_type == 'f'
             ? std::vector<unsigned>(std::begin(kFloatModes), std::end(kFloatModes))
             : std::vector<unsigned>(std::begin(kIntegerModes), std::end(kIntegerModes))) {
      for (char result : {'f', 'i', 'u'}) {
        const ReadFunction fn{shape.dim, result, coord_type, mode};
        int failures = 0;
        for (const Lanes& coord : coords) {
          if (!within_caller_limits(shape, mode, coord_type, coord, *image.desc(), sse3)) continue;
          const Lanes expected = reference::read(*image.desc(), fn, coord);
          const Lanes got = read(fn, image.desc(), coord);
          if (same_bits(got, expected)) continue;
          if (++failures <= 5)
            ADD_FAILURE() << shape.name << ", " << describe(fn) << " at " << hex(coord) << ": got "
                          << hex(got) << ", reference " << hex(expected);
        }
        EXPECT_EQ(failures, 0) << shape.name << ", " << describe(fn);
      }
    }
  }
};

TEST_P(ReferenceTest, FloatCoordinates) {
  std::mt19937 random(2024);
  for (const Shape& shape : shapes()) {
    host::Image image(shape.image_spec);
    image.fill(pattern);
    const ImageDescriptor& desc = *image.desc();
    const std::vector<float> xs = float_axis_values(desc.size[0], random);
    const std::vector<float> ys =
        shape.one_row ? std::vector<float>{0.0f, 0.5f} : float_axis_values(desc.size[1], random);
    std::vector<float> zs = {0.0f};
    if (shape.dim == Dim::d3) zs = float_axis_values(desc.size[2], random);
    if (shape.dim == Dim::arr2) zs.assign(std::begin(kLayerValues), std::end(kLayerValues));
    std::vector<Lanes> coords;
    for (float x : xs)
      for (float y : ys)
        for (float z : zs) coords.push_back(floats(x, y, z));
    // Random points anywhere around the image.
    std::uniform_real_distribution<float> around(-0.5f, 1.5f);
    for (int k = 0; k < 500; ++k)
      coords.push_back(floats(around(random) * desc.size[0],
                              shape.one_row ? 0.5f : around(random) * desc.size[1],
                              around(random) * std::max(desc.size[2], 1.0f)));
    compare(shape, image, 'f', coords);
  }
}

TEST_P(ReferenceTest, IntegerCoordinates) {
  for (const Shape& shape : shapes()) {
    host::Image image(shape.image_spec);
    image.fill(pattern);
    const ImageDescriptor& desc = *image.desc();
    const std::vector<std::int32_t> xs = int_axis_values(desc.max_coord[0]);
    const std::vector<std::int32_t> ys =
        shape.one_row ? std::vector<std::int32_t>{0} : int_axis_values(desc.max_coord[1]);
    const std::vector<std::int32_t> zs =
        shape.dim == Dim::d2 ? std::vector<std::int32_t>{0} : int_axis_values(desc.max_coord[2]);
    std::vector<Lanes> coords;
    for (std::int32_t x : xs)
      for (std::int32_t y : ys)
        for (std::int32_t z : zs) coords.push_back(ints(x, y, z));
    compare(shape, image, 'i', coords);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ReferenceTest, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::nearest
