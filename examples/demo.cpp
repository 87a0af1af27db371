// The demo host: picks the variant for this processor and uses the tables the
// way an OpenCL CPU device would.
//
// Write step: it generates a test image (a colour gradient under a checker
// pattern, with a few colours beyond [-1, 1]), writes it into a 2D image in
// five bands of rows, each band through another write function of the tables,
// reads the bytes back directly and checks them against the conversion that
// every write promises: clamp to [-1, 1], times 127, rounded to nearest even.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/host.h"

namespace {

using namespace pikta::host;

constexpr int kWidth = 64;
constexpr int kBandRows = 8;
constexpr int kBands = 5;
constexpr int kHeight = kBands * kBandRows;

// The test image: red runs left to right over [-1.25, 1.25], green top to
// bottom over [-1, 1], blue is a checker of 8 x 8 squares, alpha a diagonal
// ramp.
float test_color(int x, int y, int channel) {
  switch (channel) {
    case 0: return -1.25f + 2.5f * static_cast<float>(x) / (kWidth - 1);
    case 1: return -1.0f + 2.0f * static_cast<float>(y) / (kHeight - 1);
    case 2: return ((x / 8 + y / 8) % 2 == 0) ? 0.75f : -0.75f;
    default: return static_cast<float>((x + y) % 32) / 31.0f;
  }
}

// What a write stores for one channel (no NaN in this image, so either
// clamp order gives the same byte).
std::int8_t expected_byte(float v) {
  const float clamped = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  return static_cast<std::int8_t>(std::nearbyint(clamped * 127.0f));
}

// One row of the test image, pixel-major and channel-major, 16-byte aligned
// as the array writes want.
struct Row {
  alignas(16) float pixels[kWidth][4];
  alignas(16) float channels[4][kWidth];

  explicit Row(int y) {
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) pixels[x][c] = channels[c][x] = test_color(x, y, c);
  }
};

template <class Fn>
Fn* slot(Variant v, Layout layout, unsigned index) {
  return slot_function<Fn>(table(v, layout), index);
}

void write_single(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot<pikta_write_f_fn>(v, Layout::transposed, PIKTA_FTT_WRITE_2D_FI);
  for (int x = 0; x < kWidth; ++x)
    write(desc, _mm_load_ps(row.pixels[x]), _mm_setr_epi32(x, y, 0, 0));
}

void write_four(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot<pikta_write4_fn>(v, Layout::untransposed, PIKTA_FT_WRITE4_2D);
  for (int x = 0; x < kWidth; x += 4)
    write(desc, _mm_load_ps(row.pixels[x]), _mm_load_ps(row.pixels[x + 1]),
          _mm_load_ps(row.pixels[x + 2]), _mm_load_ps(row.pixels[x + 3]),
          _mm_setr_epi32(x, y, 0, 0));
}

void write_four_transposed(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot<pikta_write4_fn>(v, Layout::transposed, PIKTA_FTT_WRITE4_2D);
  for (int x = 0; x < kWidth; x += 4)
    write(desc, _mm_load_ps(&row.channels[0][x]), _mm_load_ps(&row.channels[1][x]),
          _mm_load_ps(&row.channels[2][x]), _mm_load_ps(&row.channels[3][x]),
          _mm_setr_epi32(x, y, 0, 0));
}

void write_run(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  slot<pikta_write_array_fn>(v, Layout::untransposed, PIKTA_FT_WRITE_ARRAY_2D)(
      desc, 0, y, kWidth, &row.pixels[0][0]);
}

void write_run_transposed(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  slot<pikta_write_array_transposed_fn>(v, Layout::transposed, PIKTA_FTT_WRITE_ARRAY_2D)(
      desc, 0, y, kWidth, row.channels[0], row.channels[1], row.channels[2], row.channels[3]);
}

struct Band {
  const char* function;
  void (*write)(Variant, const ImageDescriptor*, const Row&, int);
};

constexpr Band kBandFunctions[kBands] = {
    {"single write", write_single},
    {"write4", write_four},
    {"write4 transposed", write_four_transposed},
    {"write_array", write_run},
    {"write_array transposed", write_run_transposed},
};

}  // namespace

int main() {
  const Variant variant = best_variant();
  std::printf("pikta demo: this processor runs the %s variant\n",
              std::string(variant_name(variant)).c_str());

  ImageSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  Image image(spec);
  std::printf("test image: %d x %d pixels, gradient under a checker pattern\n", kWidth, kHeight);

  for (int band = 0; band < kBands; ++band) {
    for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y)
      kBandFunctions[band].write(variant, image.desc(), Row(y), y);
    std::printf("  rows %2d-%2d: %4d pixels by %s\n", band * kBandRows,
                (band + 1) * kBandRows - 1, kBandRows * kWidth, kBandFunctions[band].function);
  }

  // Read the bytes back, compare, and fold them into an FNV-1a checksum.
  int wrong = 0;
  std::uint32_t checksum = 2166136261u;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        const std::int8_t got = image.pixel(x, y)[c];
        if (got != expected_byte(test_color(x, y, c)) && ++wrong <= 5)
          std::printf("  mismatch at (%d, %d) channel %d: %d, expected %d\n", x, y, c, got,
                      expected_byte(test_color(x, y, c)));
        checksum = (checksum ^ static_cast<std::uint8_t>(got)) * 16777619u;
      }
  std::printf("checked %d pixels: %s, checksum %08x\n", kWidth * kHeight,
              wrong == 0 ? "all match the expected conversion" : "MISMATCH", checksum);
  return wrong == 0 ? 0 : 1;
}
