// Address modes clamp and clamp_edge keep every read inside the image for any
// coordinate: NaN, infinities, magnitudes far beyond the image and the integer
// extremes.  The images lie between guard pages, so a stray read faults; clamp
// returns the border colour as all-zero bits, clamp_edge the edge texel.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/single/nearest_support.h"

namespace pikta::test::nearest {
namespace {

// Where a coordinate value lies on any axis of any image.
enum class Side { inside_at_0, below, above };

struct FloatValue {
  float c;
  Side side;
};

// A NaN coordinate takes the upper bound in clamp_edge and in the layer rule.
const FloatValue kFloatValues[] = {
    {kNaN, Side::above},   {kInf, Side::above}, {-kInf, Side::below}, {1e30f, Side::above},
    {-1e30f, Side::below}, {3e9f, Side::above}, {-3e9f, Side::below}, {-0.0f, Side::inside_at_0},
};

struct IntValue {
  std::int32_t c;
  Side side;
};

const IntValue kIntValues[] = {
    {kIntMin, Side::below}, {kIntMin + 1, Side::below}, {-1, Side::below},
    {0, Side::inside_at_0}, {kIntMax, Side::above},
};

struct Shape {
  const char* name;
  host::ImageSpec image_spec;
  Dim dim;
};

const Shape kShapes[] = {
    {"1D 5", {.kind = host::ImageKind::image1d, .width = 5}, Dim::d2},
    {"2D 4x3", {.kind = host::ImageKind::image2d, .width = 4, .height = 3}, Dim::d2},
    {"3D 4x3x2", {.kind = host::ImageKind::image3d, .width = 4, .height = 3, .depth = 2}, Dim::d3},
    {"1D array 5 x 3", {.kind = host::ImageKind::array1d, .width = 5, .depth = 3}, Dim::arr2},
    {"2D array 4x3 x 2",
     {.kind = host::ImageKind::array2d, .width = 4, .height = 3, .depth = 2},
     Dim::arr2},
};

const host::Guard kGuards[] = {host::Guard::image_at_start, host::Guard::image_at_end,
                               host::Guard::rows_at_page_end};

// Channel bytes of a coordinate image as a read with result `result` returns them.
Lanes as_result(const Lanes& bytes, char result) {
  if (result != 'f') return bytes;
  Lanes lanes;
  for (int c = 0; c < 4; ++c)
    lanes.bits[c] = bits(static_cast<float>(bytes.bits[c]) * PIKTA_SNORM_SCALE);
  return lanes;
}

class GuardTest : public SingleReadTest {
 protected:
  // Every combination of `values` on lanes 0-2 (lane 3 NaN or INT_MIN),
  // through the clamp and clamp_edge members of `modes`, on every shape
  // between every kind of guard.
  template <class Value, std::size_t kValues>
  void check_all(const Value (&values)[kValues], char coord_type, std::vector<unsigned> modes) {
    for (const Shape& shape : kShapes) {
      for (host::Guard guard : kGuards) {
        host::ImageSpec image_spec = shape.image_spec;
        image_spec.guard = guard;
        const auto image = coordinate_image(image_spec);
        for (const Value& x : values)
          for (const Value& y : values)
            for (const Value& z : values) {
              const Value* lanes[3] = {&x, &y, &z};
              for (unsigned mode : modes) check_one(shape, *image, coord_type, mode, lanes);
            }
      }
    }
  }

 private:
  template <class Value>
  void check_one(const Shape& shape, const host::Image& image, char coord_type, unsigned mode,
                 const Value* const (&values)[3]) {
    const bool array = shape.dim == Dim::arr2;
    const int last[3] = {image.width() - 1, image.height() - 1,
                         shape.dim == Dim::d2 ? 0 : image.depth() - 1};
    const int bounded_axes = shape.dim == Dim::d3 ? 3 : 2;
    Lanes coord = coord_type == 'f' ? floats(0, 0, 0, kNaN) : ints(0, 0, 0, kIntMin);
    bool border = false;
    int at[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
      std::memcpy(&coord.bits[axis], &values[axis]->c, 4);
      const Side side = values[axis]->side;
      const bool bounded = axis < bounded_axes;
      // A 2D image ignores lane 2; an array's layer is clamped in every mode.
      if (!bounded && !array) continue;
      if (bounded && (mode & 7) == kClamp && side != Side::inside_at_0) border = true;
      at[axis] = side == Side::above ? last[axis] : 0;
    }
    for (char result : {'f', 'i', 'u'}) {
      const ReadFunction fn{shape.dim, result, coord_type, mode};
      const Lanes expected = border ? kBorder : as_result(texel(at[0], at[1], at[2]), result);
      EXPECT_LANES(expected, read(fn, image.desc(), coord),
                   shape.name << ", " << describe(fn) << " at " << hex(coord));
    }
  }
};

TEST_P(GuardTest, FloatCoordinatesStayInside) {
  check_all(kFloatValues, 'f', {kClamp, kEdge, kNormClamp, kNormEdge});
}

TEST_P(GuardTest, IntegerCoordinatesStayInside) { check_all(kIntValues, 'i', {kClamp, kEdge}); }

INSTANTIATE_TEST_SUITE_P(Variants, GuardTest, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::nearest
