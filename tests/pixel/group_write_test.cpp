// The four- and eight-pixel writes of both layouts: four or eight adjacent
// pixels of a row, converted as groups of four (upper bound of the clamp first
// in SSE41 and AVX10, lower bound first in SSE3) and stored with unaligned
// 16-byte stores.  The eight-pixel writes are called through the per-variant
// thunks, since their eight-float vectors travel by the caller's instruction
// set.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>

#include "tests/pixel/write_model.h"
#include "tests/support/variants.h"

namespace pikta::test::write_model {
namespace {

using host::Guard;
using host::ImageSpec;
using host::Layout;

struct Shape {
  Layout layout;
  int pixels;  // 4 or 8
};

constexpr Shape kShapes[] = {{Layout::untransposed, 4},
                             {Layout::transposed, 4},
                             {Layout::untransposed, 8},
                             {Layout::transposed, 8}};

std::string name(const Shape& s) {
  return std::string(s.pixels == 4 ? "write4" : "write8") +
         (s.layout == Layout::transposed ? " transposed" : "");
}

// Calls the shape's write of `variant` with pixel-major colours[0 .. pixels),
// laid out as the slot wants them.
void call(host::Variant variant, const Shape& shape, const ImageDescriptor* desc,
          const Color* colors, const std::int32_t coord[4]) {
  const bool transposed = shape.layout == Layout::transposed;
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coord));
  if (shape.pixels == 4) {
    float v[4][4];
    for (int k = 0; k < 4; ++k)
      for (int ch = 0; ch < 4; ++ch) (transposed ? v[ch][k] : v[k][ch]) = colors[k][ch];
    const unsigned index =
        transposed ? unsigned{PIKTA_FTT_WRITE4_2D} : unsigned{PIKTA_FT_WRITE4_2D};
    host::slot_function<pikta_write4_fn>(variant, shape.layout, index)(
        desc, _mm_loadu_ps(v[0]), _mm_loadu_ps(v[1]), _mm_loadu_ps(v[2]), _mm_loadu_ps(v[3]), c);
    return;
  }
  // Untransposed: vector k holds pixel k in lanes 0-3 and pixel k + 4 in
  // lanes 4-7.  Transposed: vector c holds channel c of pixels 0-7.
  float v[4][8];
  for (int k = 0; k < 8; ++k)
    for (int ch = 0; ch < 4; ++ch) {
      if (transposed)
        v[ch][k] = colors[k][ch];
      else
        v[k % 4][4 * (k / 4) + ch] = colors[k][ch];
    }
  const unsigned index = transposed ? unsigned{PIKTA_FTT_WRITE8_2D} : unsigned{PIKTA_FT_WRITE8_2D};
  host::variant_calls(variant).write8(
      host::slot_function<pikta_write8_fn>(variant, shape.layout, index), &v[0][0], desc, coord);
}

class GroupWrites : public ::testing::TestWithParam<host::Variant> {};

// Every shape at every destination alignment and every column it fits at,
// with colours from the sweep and junk in the coordinate lanes 2 and 3; the
// whole image is compared after each call.
TEST_P(GroupWrites, MatchTheModelAtEveryAlignmentAndColumn) {
  const std::vector<Color> colors = colors_of(sweep_values());
  const Clamp order = group_clamp(GetParam());
  std::size_t next = 0;
  for (const Shape& shape : kShapes) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      const int width = 11;
      Canvas canvas(offset_image(width, 2, offset));
      for (int x = 0; x + shape.pixels <= width; ++x) {
        const Color* batch = &colors[next % (colors.size() - 8)];
        next += shape.pixels;
        const std::int32_t coord[4] = {x, 1, INT32_MIN + x, -1 - x};
        call(GetParam(), shape, canvas.desc(), batch, coord);
        for (int k = 0; k < shape.pixels; ++k)
          canvas.expect(x + k, 1, float_pixel(batch[k], order));
        ASSERT_TRUE(canvas.check()) << name(shape) << ", data offset " << offset << ", x " << x;
      }
    }
  }
}

// The NaN channel shows the clamp order of the build in every pixel.
TEST_P(GroupWrites, NaNShowsTheClampOrderOfTheBuild) {
  const Bytes want = GetParam() == host::Variant::sse3 ? Bytes{-127, 0x7F, -127, 0x40}
                                                       : Bytes{0x7F, 0x7F, -127, 0x40};
  const Color colors[8] = {{kNaN, kInf, -kInf, 0.5f}, {kNaN, kInf, -kInf, 0.5f},
                           {kNaN, kInf, -kInf, 0.5f}, {kNaN, kInf, -kInf, 0.5f},
                           {kNaN, kInf, -kInf, 0.5f}, {kNaN, kInf, -kInf, 0.5f},
                           {kNaN, kInf, -kInf, 0.5f}, {kNaN, kInf, -kInf, 0.5f}};
  for (const Shape& shape : kShapes) {
    ImageSpec image_spec;
    image_spec.width = 8;
    Canvas canvas(image_spec);
    const std::int32_t coord[4] = {0, 0, 0, 0};
    call(GetParam(), shape, canvas.desc(), colors, coord);
    for (int k = 0; k < shape.pixels; ++k) canvas.expect(k, 0, want);
    EXPECT_TRUE(canvas.check()) << name(shape);
  }
}

// The last pixels of a row right before a guard page, and the first pixel of
// the image right after one.
TEST_P(GroupWrites, StayWithinGuardedRows) {
  const Color color = {0.75f, -0.75f, 0.125f, -1.0f};
  const Color colors[8] = {color, color, color, color, color, color, color, color};
  const Bytes bytes = float_pixel(color, group_clamp(GetParam()));
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end}) {
    for (const Shape& shape : kShapes) {
      ImageSpec image_spec;
      image_spec.width = 9;
      image_spec.height = 3;
      image_spec.guard = guard;
      Canvas canvas(image_spec);
      for (const auto& [x, y] :
           {std::pair{0, 0}, std::pair{9 - shape.pixels, 2}, std::pair{9 - shape.pixels, 1}}) {
        const std::int32_t coord[4] = {x, y, 0, 0};
        call(GetParam(), shape, canvas.desc(), colors, coord);
        for (int k = 0; k < shape.pixels; ++k) canvas.expect(x + k, y, bytes);
      }
      EXPECT_TRUE(canvas.check()) << name(shape);
    }
  }
}

TEST_P(GroupWrites, RoundInTheCurrentMode) {
  const Color color = {0.5f, with_product(2.5f), -0.5f, with_product(-1.5f)};
  const Color colors[8] = {color, color, color, color, color, color, color, color};
  for (const Shape& shape : kShapes) {
    ImageSpec image_spec;
    image_spec.width = 8;
    Canvas canvas(image_spec);
    const std::int32_t coord[4] = {0, 0, 0, 0};
    {
      RoundingScope down(FE_DOWNWARD);
      call(GetParam(), shape, canvas.desc(), colors, coord);
    }
    for (int k = 0; k < shape.pixels; ++k) canvas.expect(k, 0, {63, 2, -64, -2});
    EXPECT_TRUE(canvas.check()) << name(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, GroupWrites, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::write_model
