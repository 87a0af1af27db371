// The demo host: picks the variant for this processor and uses the tables the
// way an OpenCL CPU device would.
//
// Write step: it generates a test image (a colour gradient under a checker
// pattern, with a few colours beyond [-1, 1]), writes it into a 2D image in
// five bands of rows, each band through another write function of the tables,
// reads the bytes back directly and checks them against the conversion that
// every write promises: clamp to [-1, 1], times 127, rounded to nearest even.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

using namespace pikta::host;

constexpr int kWidth = 64;
// The unnormalized linear clamp_edge sampler of the enlargement.
constexpr unsigned kEdgeRunMode = PIKTA_FILTER_LINEAR | PIKTA_ADDRESS_CLAMP_EDGE;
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

void write_single(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot_function<pikta_write_f_fn>(v, Layout::transposed, PIKTA_FTT_WRITE_2D_FI);
  for (int x = 0; x < kWidth; ++x)
    write(desc, _mm_load_ps(row.pixels[x]), _mm_setr_epi32(x, y, 0, 0));
}

void write_four(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot_function<pikta_write4_fn>(v, Layout::untransposed, PIKTA_FT_WRITE4_2D);
  for (int x = 0; x < kWidth; x += 4)
    write(desc, _mm_load_ps(row.pixels[x]), _mm_load_ps(row.pixels[x + 1]),
          _mm_load_ps(row.pixels[x + 2]), _mm_load_ps(row.pixels[x + 3]),
          _mm_setr_epi32(x, y, 0, 0));
}

void write_four_transposed(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  auto* write = slot_function<pikta_write4_fn>(v, Layout::transposed, PIKTA_FTT_WRITE4_2D);
  for (int x = 0; x < kWidth; x += 4)
    write(desc, _mm_load_ps(&row.channels[0][x]), _mm_load_ps(&row.channels[1][x]),
          _mm_load_ps(&row.channels[2][x]), _mm_load_ps(&row.channels[3][x]),
          _mm_setr_epi32(x, y, 0, 0));
}

void write_run(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  slot_function<pikta_write_array_fn>(v, Layout::untransposed, PIKTA_FT_WRITE_ARRAY_2D)(
      desc, 0, y, kWidth, &row.pixels[0][0]);
}

void write_run_transposed(Variant v, const ImageDescriptor* desc, const Row& row, int y) {
  slot_function<pikta_write_array_transposed_fn>(v, Layout::transposed, PIKTA_FTT_WRITE_ARRAY_2D)(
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

// ---- Read step ----------------------------------------------------------------------
//
// Reads the written image back through the single reads of the table with
// several samplers and saves each result as a PPM file.

// A float colour channel in [-1, 1] as an 8-bit PPM sample.
unsigned char to_sample(float v) {
  const float clamped = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  return static_cast<unsigned char>(std::lround((clamped + 1.0f) * 127.5f));
}

// Samples an output image of w x h pixels: `coord(x, y)` gives the
// coordinate vector of the read for output pixel (x, y).
template <class Coord>
std::vector<unsigned char> resample(pikta_read_ff_fn* read, const ImageDescriptor* desc, int w,
                                    int h, Coord coord) {
  std::vector<unsigned char> rgb;
  rgb.reserve(3 * static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      alignas(16) float color[4];
      _mm_store_ps(color, read(desc, coord(x, y)));
      for (int c = 0; c < 3; ++c) rgb.push_back(to_sample(color[c]));
    }
  return rgb;
}

// The 2x enlargement in texel units: output row y is the run of items
// x = 0 .. w - 1 at (0.25 + 0.5 x, (y + 0.5) / 2), read with one call of the
// unnormalized linear clamp_edge run read per row.
std::vector<unsigned char> enlarge_by_runs(Variant v, const ImageDescriptor* desc, int w, int h) {
  auto* run = slot_function<pikta_read_array_fn>(v, Layout::untransposed,
                                                 PIKTA_FT_READ_ARRAY_2D + kEdgeRunMode);
  std::vector<float> row(4 * static_cast<std::size_t>(w + 3));
  std::vector<unsigned char> rgb;
  rgb.reserve(3 * static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    run(desc, 0, w, row.data(), _mm_setr_ps(0.25f, 0.5f * (y + 0.5f), 0.0f, 0.0f),
        _mm_setr_ps(0.5f, 0.0f, 0.0f, 0.0f));
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb.push_back(to_sample(row[4 * x + c]));
  }
  return rgb;
}

// Nanoseconds per output pixel of the enlargement read three ways: one
// single read per pixel, one group read per four pixels, one run read per
// row (the fastest of several rounds of each).
void time_enlargement(Variant v, const ImageDescriptor* desc, int w, int h) {
  auto* single = slot_function<pikta_read_ff_fn>(v, Layout::transposed,
                                                 PIKTA_FTT_READ_2D_FF + kEdgeRunMode);
  auto* group = slot_function<pikta_read4_2d_fn>(v, Layout::untransposed,
                                                 PIKTA_FT_READ4_2D + kEdgeRunMode);
  auto* run = slot_function<pikta_read_array_fn>(v, Layout::untransposed,
                                                 PIKTA_FT_READ_ARRAY_2D + kEdgeRunMode);
  const VariantCalls& calls = variant_calls(v);
  // The calls go through the table into the library, so none is left out.
  std::vector<float> out(4 * static_cast<std::size_t>(w + 3));
  const auto ns_per_pixel = [&](auto read_all) {
    double best = 1e30;
    for (int round = 0; round < 20; ++round) {
      const auto begin = std::chrono::steady_clock::now();
      read_all();
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - begin;
      best = std::min(best, took.count() / (static_cast<double>(w) * h));
    }
    return best;
  };
  const double by_single = ns_per_pixel([&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        _mm_storeu_ps(&out[4 * x], single(desc, _mm_setr_ps(0.25f + 0.5f * x, 0.5f * (y + 0.5f),
                                                             0.0f, 0.0f)));
  });
  const double by_group = ns_per_pixel([&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; x += 4) {
        alignas(16) float gx[4], gy[4];
        for (int j = 0; j < 4; ++j) {
          gx[j] = 0.25f + 0.5f * static_cast<float>(x + j);
          gy[j] = 0.5f * (y + 0.5f);
        }
        calls.read4_2d(group, desc, gx, gy, &out[4 * x]);
      }
  });
  const double by_run = ns_per_pixel([&] {
    for (int y = 0; y < h; ++y)
      run(desc, 0, w, out.data(), _mm_setr_ps(0.25f, 0.5f * (y + 0.5f), 0.0f, 0.0f),
          _mm_setr_ps(0.5f, 0.0f, 0.0f, 0.0f));
  });
  std::printf("  enlargement, ns per pixel: single reads %.2f, group reads %.2f, run reads %.2f\n",
              by_single, by_group, by_run);
}

bool save_ppm(const char* path, int w, int h, const std::vector<unsigned char>& rgb) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && ok;
}

// How an output pixel maps to a coordinate of the test image.
enum class Mapping { enlarge, rotate, tile };

struct View {
  const char* file;
  const char* what;
  unsigned sampler_mode;
  Mapping mapping;
  int width, height;
};

int read_views(Variant v, const ImageDescriptor* desc) {
  const pikta_slot* transposed = table(v, Layout::transposed);
  auto read_2d = [&](unsigned mode) {
    return slot_function<pikta_read_ff_fn>(transposed, PIKTA_FTT_READ_2D_FF + mode);
  };
  const float w = kWidth, h = kHeight;
  const float angle = 0.5235988f;  // 30 degrees
  const float cos_a = std::cos(angle), sin_a = std::sin(angle);

  const View views[] = {
      {"enlarged.ppm", "bilinear 2x enlargement (run reads: unnormalized, linear, clamp_edge)",
       kEdgeRunMode, Mapping::enlarge, 2 * kWidth, 2 * kHeight},
      {"rotated.ppm", "rotation by 30 degrees (unnormalized, linear, clamp: border outside)",
       PIKTA_FILTER_LINEAR | PIKTA_ADDRESS_CLAMP, Mapping::rotate, kWidth, kHeight},
      {"tiled.ppm", "3 x 3 mirrored tiling (normalized, nearest, clamp_mirrored_repeat)",
       PIKTA_NORMALIZED_COORDS | PIKTA_FILTER_NEAREST | PIKTA_ADDRESS_CLAMP_MIRRORED_REPEAT,
       Mapping::tile, 3 * kWidth, 3 * kHeight},
  };
  int failures = 0;
  for (const View& view : views) {
    const float ow = view.width, oh = view.height;
    const auto coord = [&](int x, int y) -> __m128 {
      const float cx = x + 0.5f, cy = y + 0.5f;
      if (view.mapping == Mapping::tile) {
        return _mm_setr_ps(3.0f * cx / ow, 3.0f * cy / oh, 0.0f, 0.0f);
      }
      // Rotation about the image centre, in texel units.
      const float dx = cx - 0.5f * w, dy = cy - 0.5f * h;
      return _mm_setr_ps(0.5f * w + cos_a * dx - sin_a * dy, 0.5f * h + sin_a * dx + cos_a * dy,
                         0.0f, 0.0f);
    };
    const auto rgb = view.mapping == Mapping::enlarge
                         ? enlarge_by_runs(v, desc, view.width, view.height)
                         : resample(read_2d(view.sampler_mode), desc, view.width, view.height,
                                    coord);
    const bool saved = save_ppm(view.file, view.width, view.height, rgb);
    failures += !saved;
    std::printf("  %-13s %3d x %3d  %s%s\n", view.file, view.width, view.height, view.what,
                saved ? "" : "  (could not write the file)");
  }
  time_enlargement(v, desc, 2 * kWidth, 2 * kHeight);
  return failures;
}

}  // namespace

int main() {
  const Variant variant = best_variant();
  std::printf("pikta demo: this processor runs the %s variant\n",
              std::string(variant_name(variant)).c_str());

  ImageSpec image_spec;
  image_spec.width = kWidth;
  image_spec.height = kHeight;
  Image image(image_spec);
  std::printf("test image: %d x %d pixels, gradient under a checker pattern\n", kWidth, kHeight);

  for (int band = 0; band < kBands; ++band) {
    for (int y = band * kBandRows; y < (band + 1) * kBandRows; ++y)
      kBandFunctions[band].write(variant, image.desc(), Row(y), y);
    std::printf("  rows %2d-%2d: %4d pixels by %s\n", band * kBandRows, (band + 1) * kBandRows - 1,
                kBandRows * kWidth, kBandFunctions[band].function);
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

  std::printf("read back through the single and run reads, saved as PPM images:\n");
  const int unsaved = read_views(variant, image.desc());
  return wrong == 0 && unsaved == 0 ? 0 : 1;
}
