// Every item of the linear clamp run reads (SamplerMode 17) against the scalar
// model of the per-item border sample: named runs that cross each stretch of
// the paths, then random runs with every kind of step, on small images
// between guard pages whose bytes cover the whole signed range.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "host/image.h"
#include "tests/array_border/border_run_checks.h"
#include "tests/support/lanes.h"

namespace pikta::test::border {
namespace {

using host::Guard;
using host::Image;
using host::ImageKind;
using host::ImageSpec;


// Bytes from a fixed sequence over -128 to 127, with -128 and -127 at every
// corner, so that both read as -1.0 next to their neighbours.
void fill_bytes(Image& image, unsigned seed) {
  std::mt19937 random(seed);
  const int w = image.width(), h = image.height();
  image.fill([&](int x, int y, int, int c) {
    const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
    if (corner) return c % 2 == 0 ? -128 : -127;
    return static_cast<int>(random() % 256) - 128;
  });
}

struct Sized {
  int width, height;
};

std::unique_ptr<Image> make_image(Sized size, Guard guard, unsigned seed) {
  auto image = std::make_unique<Image>(
      ImageSpec{.width = size.width, .height = size.height, .guard = guard});
  fill_bytes(*image, seed);
  return image;
}

// ---- Named runs ------------------------------------------------------------------

struct NamedRun {
  const char* what;
  Sized image;
  RunArgs run;
};

const NamedRun kNamedRuns[] = {
    // The general loop through each of its stretches.
    {"entering, inside, leaving, trailing zero", {7, 5}, run_of(0, 13, -1.3f, 0.7f, 0.9f, 0.35f)},
    {"leading zero groups first", {7, 5}, run_of(-9, 40, -1.3f, 0.7f, 0.9f, 0.35f)},
    {"items on either side, all dead", {7, 5}, run_of(0, 2, -10.0f, 2.5f, 20.0f, 0.1f)},
    {"inside without entering or leaving", {12, 3}, run_of(0, 12, -11.0f, 1.5f, 3.0f, 0.01f)},
    {"entering and leaving through the bottom", {7, 5}, run_of(0, 12, -1.3f, 4.2f, 0.9f, 0.35f)},
    {"padding items leaving", {7, 5}, run_of(0, 5, 6.2f, 2.0f, 0.1f, 0.25f)},
    {"NaN origin", {7, 5}, run_of(0, 9, kNaN, 2.0f, 0.5f, 0.25f)},
    {"3e38 step", {7, 5}, run_of(0, 12, 0.6f, 1.3f, 3e38f, 0.25f)},
    {"half a texel before the left edge", {7, 5}, run_of(0, 4, -0.5f, 2.5f, 0.1f, 0.3f)},
    {"half a texel past the right edge", {7, 5}, run_of(0, 4, 7.5f, 2.5f, -0.1f, 0.3f)},
    {"1D image, row -1 counts as zero", {6, 1}, run_of(0, 8, 0.3f, 0.0f, 0.7f, 0.0f)},
    // The whole-run border test.
    {"wholly left of the image", {7, 5}, run_of(0, 8, -3.0f, 2.5f, 0.25f, 0.0f)},
    {"reaching the image", {7, 5}, run_of(0, 20, -3.0f, 2.5f, 0.25f, 0.0f)},
    {"padding items inside a zero-filled run", {7, 5}, run_of(0, 1, -1.0f, 2.5f, 2.0f, 0.0f)},
    // Zero steps.
    {"zero step", {7, 5}, run_of(0, 1000, 3.3f, 2.7f, 0.0f, 0.0f)},
    {"negative zero steps", {7, 5}, run_of(3, 9, 3.3f, 2.7f, -0.0f, -0.0f)},
    {"zero step just below the tolerance", {7, 5}, run_of(0, 21, 3.4999998f, 2.7f, 0.0f, 0.0f)},
    {"zero step, count 0", {7, 5}, run_of(0, 0, 3.3f, 2.7f, 0.0f, 0.0f)},
    // Rightward fractional row runs.
    {"entering from the left", {8, 3}, run_of(0, 16, -5.3f, 1.6f, 0.7f, 0.0f)},
    {"one row, leaving to the right", {10, 1}, run_of(0, 8, 7.25f, 0.5f, 0.75f, 0.0f)},
    {"one group spanning the image", {4, 2}, run_of(0, 8, 0.9f, 1.0f, 9.7f, 0.0f)},
    {"whole p every other item", {7, 5}, run_of(0, 12, 2.5f, 2.7f, 0.5f, 0.0f)},
    {"integral step failing the tolerance", {7, 5}, run_of(0, 21, 3.4999998f, 2.7f, 1.0f, 0.0f)},
    {"integral step beyond the range", {8, 3}, run_of(0, 4, 5.5f, 1.5f, 1073741824.0f, 0.0f)},
    {"overflowing products", {10, 3}, run_of(0, 12, 0.7f, 1.6f, 1.2e38f, 0.0f)},
    {"indices beyond 2^24", {7, 5}, run_of(16777210, 24, 1.0f, 2.25f, 2.5e-7f, 0.0f)},
    {"origin below -2^31, its first column at 0 if taken as -2^31",
     {2048, 1},
     run_of(1 << 22, 4, -0x1.000002p31f, 0.5f, 512.0f, 0.0f)},
    // Leftward fractional row runs.
    {"entering from the right", {10, 1}, run_of(0, 12, 11.25f, 0.5f, -0.25f, 0.0f)},
    {"leaving to the left", {10, 1}, run_of(0, 8, 2.75f, 0.5f, -0.75f, 0.0f)},
    {"one group spanning the image leftward", {4, 2}, run_of(0, 8, 30.0f, 1.0f, -9.7f, 0.0f)},
    {"whole p leftward", {14, 2}, run_of(0, 12, 12.5f, 1.25f, -0.5f, 0.0f)},
    {"integral step beyond the range leftward",
     {200, 2},
     run_of(0, 4, 190.5f, 1.5f, -1073741824.0f, 0.0f)},
    {"overflowing products leftward", {10, 3}, run_of(0, 12, 9.3f, 1.6f, -1.2e38f, 0.0f)},
    {"tiny step", {7, 5}, run_of(0, 40, 3.7f, 2.7f, -1e-9f, 0.0f)},
    // Runs the integral paths will take.
    {"forward row", {40, 3}, run_of(0, 64, 0.75f, 1.3f, 1.0f, 0.0f)},
    {"backward row", {40, 3}, run_of(-5, 50, 38.75f, 1.3f, -1.0f, 0.0f)},
    {"2D, both steps positive", {9, 9}, run_of(-3, 17, 0.25f, 0.75f, 1.0f, 1.0f)},
    {"2D, x step negative", {9, 9}, run_of(0, 17, 8.25f, 8.75f, -1.0f, -1.0f)},
};

TEST(BorderRunItems, NamedRunsAgreeWithTheModel) {
  for (const NamedRun& named : kNamedRuns) {
    const auto image = make_image(named.image, Guard::image_at_end, 1);
    expect_run_matches_model(*image, named.run, named.what);
  }
}

// A 1D image read as an image of one row: with the real pitch and with
// row_pitch 0 every item is the same.
TEST(BorderRunItems, OneDimensionalImagesUnderBothConventions) {
  for (bool zero_pitch : {false, true}) {
    Image image(ImageSpec{.kind = ImageKind::image1d, .width = 6, .zero_row_pitch = zero_pitch});
    fill_bytes(image, 2);
    for (const RunArgs& run :
         {run_of(0, 8, 0.3f, 0.0f, 0.7f, 0.0f), run_of(0, 8, 0.3f, 0.5f, 0.7f, 0.0f),
          run_of(-2, 9, 5.9f, 0.5f, -0.6f, 0.0f)}) {
      expect_run_matches_model(image, run, zero_pitch ? "row_pitch 0" : "real pitch");
    }
  }
}

// On an image wider than 2^24 texels max_coord does not convert to float
// exactly: a lane at x = 16,777,218 is inside, one at 16,777,220 has its right
// tap beyond the last column, whose bytes end at a guard page.
TEST(BorderRunItems, RightEdgeOfAnImageWiderThan2To24) {
  Image image(ImageSpec{.width = 16777220, .height = 1, .guard = Guard::image_at_end});
  for (int x = 16777212; x < 16777220; ++x)
    for (int c = 0; c < 4; ++c) image.pixel(x)[c] = static_cast<std::int8_t>(x * 7 + c * 31);
  for (const RunArgs& run :
       {run_of(0, 8, 16777214.0f, 0.5f, 1.0f, 0.0f), run_of(0, 8, 16777216.0f, 0.5f, 0.5f, 0.0f),
        run_of(0, 8, 16777222.0f, 0.5f, -0.5f, 0.0f),
        run_of(0, 4, 16777218.0f, 0.5f, 0.25f, 0.0f)}) {
    expect_run_matches_model(image, run, "wide image");
  }
}

// ---- Random runs -----------------------------------------------------------------

// Steps of every kind: integral, fractional, zeros of both signs, NaN,
// infinities, huge and steps beyond the integral range.
float random_step(std::mt19937& random) {
  static constexpr float kSpecial[] = {0.0f,  -0.0f,  kNaN,   kInf,          -kInf,
                                       3e38f, -3e38f, 1.0f,   -1.0f,         2.0f,
                                       -3.0f, 0.5f,   -0.25f, 1073741824.0f, -2147483648.0f};
  switch (random() % 4) {
    case 0: return kSpecial[random() % std::size(kSpecial)];
    case 1: return static_cast<float>(static_cast<int>(random() % 9) - 4);
    default: return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random);
  }
}

float random_origin(std::mt19937& random, int extent) {
  switch (random() % 8) {
    case 0: return kNaN;
    case 1: return static_cast<float>(static_cast<int>(random() % (extent + 5)) - 2) + 0.5f;
    default: return std::uniform_real_distribution<float>(-4.0f, extent + 4.0f)(random);
  }
}

RunArgs random_run(std::mt19937& random, Sized image) {
  RunArgs run = run_of(static_cast<int>(random() % 61) - 30, random() % 41,
                       random_origin(random, image.width), random_origin(random, image.height),
                       random_step(random), random_step(random));
  // Runs along a row, which the fractional row runs take.
  if (random() % 3 == 0) run.step[1] = 0.0f;
  return run;
}

// Random runs on images between guard pages: above and below the image, and
// at the left and the right end of every row.
TEST(BorderRunItems, RandomRunsAgreeWithTheModel) {
  constexpr Sized kImages[] = {{7, 5}, {1, 1}, {12, 3}, {3, 2}, {6, 1}};
  constexpr Guard kGuards[] = {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end,
                               Guard::rows_at_page_start};
  std::mt19937 random(2024);
  for (const Sized size : kImages) {
    for (const Guard guard : kGuards) {
      const auto image = make_image(size, guard, random());
      for (int i = 0; i < 150; ++i) {
        expect_run_matches_model(*image, random_run(random, size), "random run");
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace pikta::test::border
