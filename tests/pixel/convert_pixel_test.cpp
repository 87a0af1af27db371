// convert_pixel: one float colour to one pixel, lower bound of the clamp
// first, in the current rounding mode; it takes the WriteConstants pointer
// itself and stores exactly four bytes.
#include <gtest/gtest.h>

#include <cfenv>

#include "tests/pixel/write_model.h"
#include "tests/support/variants.h"

namespace pikta::test::write_model {
namespace {

class ConvertPixel : public ::testing::TestWithParam<host::Variant> {
 protected:
  pikta_convert_pixel_fn* convert() const {
    return transposed_slot<pikta_convert_pixel_fn>(GetParam(), PIKTA_FTT_CONVERT_PIXEL);
  }
  const void* write_constants() const { return host::default_constants().write_constants(); }

  // Converts `color` from an unaligned copy into an unaligned destination with
  // canary bytes on both sides, checks the canaries and returns the pixel.
  Bytes run(const Color& color) const {
    alignas(16) unsigned char source[20];
    alignas(16) unsigned char target[12];
    std::memcpy(source + 3, color.data(), 16);
    std::memset(target, 0x80, sizeof target);
    convert()(reinterpret_cast<const float*>(source + 3), target + 5, write_constants());
    for (int i : {0, 1, 2, 3, 4, 9, 10, 11})
      EXPECT_EQ(target[i], 0x80) << "byte " << i - 5 << " relative to dst changed";
    Bytes got;
    std::memcpy(got.data(), target + 5, 4);
    return got;
  }
};

struct Case {
  Color color;
  Bytes bytes;
};

TEST_P(ConvertPixel, StoresTheLowerBoundFirstConversion) {
  const Case cases[] = {
      {{1.0f, -1.0f, 0.5f, kNaN}, {0x7F, -127, 0x40, -127}},
      {{kInf, -kInf, -0.0f, 2.0f}, {0x7F, -127, 0x00, 0x7F}},
      // Products 2.5 and 1.5 round to even; 0.25 gives 31.75, -0.5 gives -63.5.
      {{with_product(2.5f), with_product(1.5f), 0.25f, -0.5f}, {2, 2, 32, -64}},
      {{with_product(-2.5f), with_product(-1.5f), -2.0f, 0.0f}, {-2, -2, -127, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.color), c.bytes) << Canvas::hex(c.bytes);
}

TEST_P(ConvertPixel, MatchesTheModelOnTheWholeSweep) {
  for (const Color& color : colors_of(sweep_values())) {
    const Bytes want = float_pixel(color, Clamp::lower_first);
    ASSERT_EQ(run(color), want) << "colour bits " << std::hex << bits(color[0]) << " "
                                << bits(color[1]) << " " << bits(color[2]) << " " << bits(color[3]);
  }
}

TEST_P(ConvertPixel, RoundsInTheCurrentMode) {
  const Color color = {0.5f, with_product(1.5f), -0.5f, with_product(-2.5f)};
  Bytes got;
  {
    RoundingScope down(FE_DOWNWARD);
    got = run(color);
  }
  EXPECT_EQ(got, (Bytes{63, 1, -64, -3}));
  EXPECT_EQ(got, float_pixel(color, Clamp::lower_first, Rounding::down));
  // And back at round to nearest even once the mode is restored.
  EXPECT_EQ(run(color), (Bytes{64, 2, -64, -2}));
}

INSTANTIATE_TEST_SUITE_P(Variants, ConvertPixel, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::write_model
