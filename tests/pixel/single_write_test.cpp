// The single writes of float, signed-integer and unsigned-integer colours to
// 2D and 3D images (and through them to 1D and array images): the stored
// bytes against the scalar model, the pixel a coordinate names, the lanes that
// are ignored, and that nothing but the four bytes of that pixel changes.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>

#include "tests/pixel/write_model.h"
#include "tests/support/variants.h"

namespace pikta::test::write_model {
namespace {

using host::Guard;
using host::ImageKind;
using host::ImageSpec;

// Values that a coordinate lane the write must ignore holds.
constexpr std::int32_t kJunk[] = {INT32_MIN, -1, INT32_MAX, 0x12345678};

// A 2D image and a 3D image with padded rows and slices, so that a pitch
// taken for another shows.
ImageSpec spec_2d(int width, int height) {
  ImageSpec image_spec;
  image_spec.kind = ImageKind::image2d;
  image_spec.width = width;
  image_spec.height = height;
  image_spec.row_pitch = 4 * width + 12;
  return image_spec;
}

ImageSpec spec_3d(ImageKind kind, int width, int height, int depth) {
  ImageSpec image_spec;
  image_spec.kind = kind;
  image_spec.width = width;
  image_spec.height = height;
  image_spec.depth = depth;
  image_spec.row_pitch = 4 * width + 20;
  image_spec.slice_pitch = image_spec.row_pitch * height + 36;
  return image_spec;
}

class SingleWrites : public ::testing::TestWithParam<host::Variant> {
 protected:
  pikta_write_f_fn* write_f(int dims) const {
    return transposed_slot<pikta_write_f_fn>(
        GetParam(), dims == 2 ? PIKTA_FTT_WRITE_2D_FI : PIKTA_FTT_WRITE_3D_FI);
  }
  pikta_write_i_fn* write_i(int dims) const {
    return transposed_slot<pikta_write_i_fn>(
        GetParam(), dims == 2 ? PIKTA_FTT_WRITE_2D_II : PIKTA_FTT_WRITE_3D_II);
  }
  pikta_write_i_fn* write_u(int dims) const {
    return transposed_slot<pikta_write_i_fn>(
        GetParam(), dims == 2 ? PIKTA_FTT_WRITE_2D_UI : PIKTA_FTT_WRITE_3D_UI);
  }
};

// Every colour of the sweep into its own pixel, 2D and 3D, each with junk in
// the lanes the write ignores.
TEST_P(SingleWrites, FloatColoursMatchTheModelAtEveryPixel) {
  const std::vector<Color> colors = colors_of(sweep_values());
  for (int dims : {2, 3}) {
    SCOPED_TRACE(dims == 2 ? "2D" : "3D");
    const int width = 37, height = 9;
    const int depth = static_cast<int>((colors.size() + width * height - 1) / (width * height));
    Canvas canvas(dims == 2 ? spec_2d(width, static_cast<int>(colors.size()) / width + 1)
                            : spec_3d(ImageKind::image3d, width, height, depth));
    const int rows = canvas.image().height();
    for (std::size_t i = 0; i < colors.size(); ++i) {
      const int x = static_cast<int>(i) % width;
      const int y = static_cast<int>(i) / width % rows;
      const int z = static_cast<int>(i) / width / rows;
      const std::int32_t junk = kJunk[i % 4];
      const __m128i coord = dims == 2 ? int_vector(x, y, junk, junk) : int_vector(x, y, z, junk);
      write_f(dims)(canvas.desc(), to_vector(colors[i]), coord);
      canvas.expect(x, y, z, float_pixel(colors[i], Clamp::lower_first));
    }
    EXPECT_TRUE(canvas.check());
  }
}

TEST_P(SingleWrites, NaNTakesTheLowerBound) {
  Canvas canvas(spec_2d(2, 1));
  write_f(2)(canvas.desc(), to_vector({kNaN, kInf, -kInf, 0.5f}), int_vector(1, 0, 0, 0));
  canvas.expect(1, 0, {-127, 0x7F, -127, 0x40});
  EXPECT_TRUE(canvas.check());
}

struct IntCase {
  std::array<std::uint32_t, 4> color;
  Bytes signed_bytes;    // through the signed-integer write
  Bytes unsigned_bytes;  // through the unsigned-integer write
};

TEST_P(SingleWrites, IntegerColoursSaturate) {
  const IntCase cases[] = {
      {{static_cast<std::uint32_t>(-1000), 200, static_cast<std::uint32_t>(-128), 127},
       {-128, 127, -128, 127},
       {127, 127, 127, 127}},
      {{static_cast<std::uint32_t>(-129), 128, static_cast<std::uint32_t>(-128), 127},
       {-128, 127, -128, 127},
       {127, 127, 127, 127}},
      {{0xFFFFFFFFu, 128, 127, 0}, {-1, 127, 127, 0}, {127, 127, 127, 0}},
      {{0x80000000u, 255, 1, 0}, {-128, 127, 1, 0}, {127, 127, 1, 0}},
      {{0x7FFFFFFFu, 0x80000001u, 0x00010000u, 0xFFFF0000u},
       {127, -128, 127, -128},
       {127, 127, 127, 127}},
      {{static_cast<std::uint32_t>(-127), 126, 0x8000u, 0xFFFFFF80u},
       {-127, 126, 127, -128},
       {127, 126, 127, 127}},
  };
  for (int dims : {2, 3}) {
    SCOPED_TRACE(dims == 2 ? "2D" : "3D");
    Canvas canvas(dims == 2 ? spec_2d(4, 3) : spec_3d(ImageKind::image3d, 4, 3, 2));
    int n = 0;
    for (const IntCase& c : cases) {
      const __m128i color = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.color.data()));
      // The signed write at an even pixel, the unsigned one at the next.
      const int x0 = n % 4, y0 = n / 4 % 3, z0 = n / 12;
      write_i(dims)(canvas.desc(), color, int_vector(x0, y0, dims == 3 ? z0 : kJunk[n % 4], -1));
      canvas.expect(x0, y0, dims == 3 ? z0 : 0, c.signed_bytes);
      ++n;
      const int x1 = n % 4, y1 = n / 4 % 3, z1 = n / 12;
      write_u(dims)(canvas.desc(), color, int_vector(x1, y1, dims == 3 ? z1 : kJunk[n % 4], -1));
      canvas.expect(x1, y1, dims == 3 ? z1 : 0, c.unsigned_bytes);
      ++n;
    }
    EXPECT_TRUE(canvas.check());
  }
}

// Signed and unsigned saturation of every single-channel edge against the
// model, with the value in each channel in turn.
TEST_P(SingleWrites, IntegerEdgesMatchTheModel) {
  const std::uint32_t edges[] = {0u,          1u,          126u,        127u,        128u,
                                 129u,        255u,        256u,        0x7FFFFFFFu, 0x80000000u,
                                 0x80000001u, 0xFFFFFFFFu, 0xFFFFFF7Fu, 0xFFFFFF80u, 0xFFFFFF81u,
                                 0xFFFF8000u, 0x00007FFFu, 0x0000FFFFu};
  const int n = static_cast<int>(std::size(edges));
  Canvas canvas(spec_2d(n, 2));
  for (int i = 0; i < n; ++i) {
    const std::uint32_t v[4] = {edges[i], edges[(i + 1) % n], edges[(i + 5) % n],
                                edges[(i + 11) % n]};
    const __m128i color = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
    write_i(2)(canvas.desc(), color, int_vector(i, 0, 0, 0));
    write_u(2)(canvas.desc(), color, int_vector(i, 1, 0, 0));
    Bytes want_signed, want_unsigned;
    for (int c = 0; c < 4; ++c) {
      want_signed[c] = signed_to_byte(static_cast<std::int32_t>(v[c]));
      want_unsigned[c] = unsigned_to_byte(v[c]);
    }
    canvas.expect(i, 0, want_signed);
    canvas.expect(i, 1, want_unsigned);
  }
  EXPECT_TRUE(canvas.check());
}

// Array images are written through the 3D writes with the layer in lane 2 and
// slice_pitch as the layer pitch; a 1D image through the 2D writes, also with
// a zero row pitch and anything in lane 1.
TEST_P(SingleWrites, OneDimensionalAndArrayImages) {
  const Color color = {0.25f, -0.25f, 1.0f, -1.0f};
  const Bytes bytes = float_pixel(color, Clamp::lower_first);

  Canvas layers(spec_3d(ImageKind::array2d, 3, 2, 4));
  write_f(3)(layers.desc(), to_vector(color), int_vector(2, 1, 3, INT32_MIN));
  layers.expect(2, 1, 3, bytes);
  write_i(3)(layers.desc(), int_vector(5, 6, 7, 8), int_vector(0, 0, 2, -1));
  layers.expect(0, 0, 2, {5, 6, 7, 8});
  EXPECT_TRUE(layers.check());

  ImageSpec line;
  line.kind = ImageKind::image1d;
  line.width = 5;
  line.zero_row_pitch = true;
  Canvas row(line);
  write_f(2)(row.desc(), to_vector(color), int_vector(4, 1000, -7, 9));
  row.expect(4, 0, bytes);
  write_u(2)(row.desc(), int_vector(1, 2, 3, 4), int_vector(0, -3, 0, 0));
  row.expect(0, 0, {1, 2, 3, 4});
  EXPECT_TRUE(row.check());
}

// Pixels at any byte address, the first pixel right after a guard page and the
// last one right before one: the store is four bytes wide, unaligned, and
// touches nothing else.
TEST_P(SingleWrites, UnalignedAndGuardedDestinations) {
  const Color color = {-0.5f, 0.5f, kNaN, 2.0f};
  const Bytes bytes = float_pixel(color, Clamp::lower_first);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    Canvas canvas(offset_image(4, 2, offset));
    write_f(2)(canvas.desc(), to_vector(color), int_vector(1, 1, 0, 0));
    canvas.expect(1, 1, bytes);
    write_i(2)(canvas.desc(), int_vector(-1, 1, -2, 2), int_vector(2, 0, 0, 0));
    canvas.expect(2, 0, {-1, 1, -2, 2});
    EXPECT_TRUE(canvas.check()) << "data offset " << offset;
  }
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end}) {
    ImageSpec image_spec = spec_3d(ImageKind::image3d, 3, 2, 2);
    image_spec.guard = guard;
    if (guard == Guard::rows_at_page_end) {
      // Rows on pages of their own: the image's own pitches.
      image_spec.row_pitch = 0;
      image_spec.slice_pitch = 0;
    }
    Canvas canvas(image_spec);
    write_f(3)(canvas.desc(), to_vector(color), int_vector(0, 0, 0, 0));
    write_f(3)(canvas.desc(), to_vector(color), int_vector(2, 1, 1, 0));
    write_u(3)(canvas.desc(), int_vector(9, 9, 9, 9), int_vector(2, 0, 1, 0));
    canvas.expect(0, 0, 0, bytes);
    canvas.expect(2, 1, 1, bytes);
    canvas.expect(2, 0, 1, {9, 9, 9, 9});
    EXPECT_TRUE(canvas.check());
  }
}

// Coordinates are signed: with `data` moved into the image, negative ones
// reach back to the pixels before it.
TEST_P(SingleWrites, NegativeCoordinatesReachBackFromData) {
  Canvas canvas(spec_3d(ImageKind::image3d, 4, 3, 2));
  canvas.image().mutable_desc()->data = canvas.pixel(3, 2, 1);
  write_i(3)(canvas.desc(), int_vector(1, 2, 3, 4), int_vector(-3, -2, -1, 0));
  canvas.expect(0, 0, 0, {1, 2, 3, 4});
  write_u(2)(canvas.desc(), int_vector(5, 6, 7, 8), int_vector(-1, -1, 0, 0));
  canvas.expect(2, 1, 1, {5, 6, 7, 8});
  write_f(2)(canvas.desc(), to_vector({1.0f, 1.0f, 1.0f, 1.0f}), int_vector(0, -2, 0, 0));
  canvas.expect(3, 0, 1, {127, 127, 127, 127});
  EXPECT_TRUE(canvas.check());
}

TEST_P(SingleWrites, FloatWritesRoundInTheCurrentMode) {
  const Color color = {0.5f, with_product(2.5f), -0.5f, with_product(-1.5f)};
  Canvas canvas(spec_3d(ImageKind::image3d, 2, 1, 2));
  {
    RoundingScope down(FE_DOWNWARD);
    write_f(2)(canvas.desc(), to_vector(color), int_vector(0, 0, 0, 0));
    write_f(3)(canvas.desc(), to_vector(color), int_vector(1, 0, 1, 0));
  }
  canvas.expect(0, 0, 0, {63, 2, -64, -2});
  canvas.expect(1, 0, 1, {63, 2, -64, -2});
  EXPECT_TRUE(canvas.check());
}

INSTANTIATE_TEST_SUITE_P(Variants, SingleWrites, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::write_model
