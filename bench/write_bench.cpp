// Writes against their baselines, per variant this processor supports:
//   write4        one four-pixel write   vs four single writes
//   write_array   one run write          vs a loop of single writes
// in both layouts.  Every benchmark writes the same row of 256 pixels per
// iteration and reports ns_per_pixel; after the run a table gives each
// function's speed-up over its baseline (baseline ns per pixel divided by the
// function's).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ns_reporter.h"
#include "host/host.h"

namespace {

using pikta::host::Layout;
using pikta::host::Variant;

constexpr int kRow = 256;  // pixels written per iteration

// Colours inside and outside [-1, 1], pixel-major and channel-major.
struct Colors {
  alignas(16) float pixels[kRow][4];
  alignas(16) float channels[4][kRow];

  Colors() {
    for (int i = 0; i < kRow; ++i)
      for (int c = 0; c < 4; ++c) {
        const float v = static_cast<float>((i * 7 + c * 29) % 301 - 150) / 127.0f;
        pixels[i][c] = v;
        channels[c][i] = v;
      }
  }
};

const Colors& colors() {
  static const Colors all;
  return all;
}

pikta::host::ImageSpec row_image() {
  pikta::host::ImageSpec image_spec;
  image_spec.width = kRow;
  image_spec.height = 4;
  return image_spec;
}

void report_pixels(benchmark::State& state, int pixels_per_iteration = kRow) {
  state.counters["ns_per_pixel"] =
      pikta::bench::time_per_unit(static_cast<double>(pixels_per_iteration));
}

// The baseline of both: every pixel of the row by its own single write.
void single_writes(benchmark::State& state, Variant v) {
  pikta::host::Image image(row_image());
  auto* write =
      pikta::host::slot_function<pikta_write_f_fn>(v, Layout::transposed, PIKTA_FTT_WRITE_2D_FI);
  const Colors& c = colors();
  for (auto _ : state) {
    for (int x = 0; x < kRow; ++x)
      write(image.desc(), _mm_load_ps(c.pixels[x]), _mm_setr_epi32(x, 1, 0, 0));
    benchmark::ClobberMemory();
  }
  report_pixels(state);
}

void write4(benchmark::State& state, Variant v, Layout layout) {
  pikta::host::Image image(row_image());
  const bool transposed = layout == Layout::transposed;
  auto* write = pikta::host::slot_function<pikta_write4_fn>(
      v, layout, transposed ? unsigned{PIKTA_FTT_WRITE4_2D} : unsigned{PIKTA_FT_WRITE4_2D});
  const Colors& c = colors();
  for (auto _ : state) {
    for (int x = 0; x < kRow; x += 4) {
      const __m128i coord = _mm_setr_epi32(x, 1, 0, 0);
      if (transposed)
        write(image.desc(), _mm_load_ps(&c.channels[0][x]), _mm_load_ps(&c.channels[1][x]),
              _mm_load_ps(&c.channels[2][x]), _mm_load_ps(&c.channels[3][x]), coord);
      else
        write(image.desc(), _mm_load_ps(c.pixels[x]), _mm_load_ps(c.pixels[x + 1]),
              _mm_load_ps(c.pixels[x + 2]), _mm_load_ps(c.pixels[x + 3]), coord);
    }
    benchmark::ClobberMemory();
  }
  report_pixels(state);
}

// The run starts one pixel into the row, so that it has single pixels at both
// ends, as a run at an arbitrary column does.
void write_array(benchmark::State& state, Variant v, Layout layout) {
  pikta::host::Image image(row_image());
  const Colors& c = colors();
  if (layout == Layout::transposed) {
    auto* write = pikta::host::slot_function<pikta_write_array_transposed_fn>(
        v, layout, PIKTA_FTT_WRITE_ARRAY_2D);
    for (auto _ : state) {
      write(image.desc(), 1, 1, kRow - 1, c.channels[0], c.channels[1], c.channels[2],
            c.channels[3]);
      benchmark::ClobberMemory();
    }
  } else {
    auto* write =
        pikta::host::slot_function<pikta_write_array_fn>(v, layout, PIKTA_FT_WRITE_ARRAY_2D);
    for (auto _ : state) {
      write(image.desc(), 1, 1, kRow - 1, c.pixels[0]);
      benchmark::ClobberMemory();
    }
  }
  report_pixels(state, kRow - 1);
}

// Each function's speed-up over the single writes of its variant, after the run.
void print_ratios(const pikta::bench::NsReporter& reporter) {
  std::printf("\nspeed-up over the baseline (baseline ns per pixel / function ns per pixel)\n");
  for (Variant v : pikta::host::supported_variants()) {
    const std::string variant(pikta::host::variant_name(v));
    const auto baseline = reporter.ns("single_writes/" + variant);
    if (!baseline) continue;
    for (const char* fn :
         {"write4", "write4_transposed", "write_array", "write_array_transposed"}) {
      const auto ns = reporter.ns(std::string(fn) + "/" + variant);
      if (!ns) continue;
      std::printf("  %-6s %-24s %6.2f ns/pixel  vs %6.2f  ->  %5.2fx\n", variant.c_str(), fn, *ns,
                  *baseline, *baseline / *ns);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (Variant v : pikta::host::supported_variants()) {
    const std::string suffix = "/" + std::string(pikta::host::variant_name(v));
    benchmark::RegisterBenchmark(("single_writes" + suffix).c_str(), single_writes, v);
    benchmark::RegisterBenchmark(("write4" + suffix).c_str(), write4, v, Layout::untransposed);
    benchmark::RegisterBenchmark(("write4_transposed" + suffix).c_str(), write4, v,
                                 Layout::transposed);
    benchmark::RegisterBenchmark(("write_array" + suffix).c_str(), write_array, v,
                                 Layout::untransposed);
    benchmark::RegisterBenchmark(("write_array_transposed" + suffix).c_str(), write_array, v,
                                 Layout::transposed);
  }
  benchmark::Initialize(&argc, argv);
  pikta::bench::NsReporter reporter("ns_per_pixel");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}
