// The run read benchmarks: a run read of one sampler against its baseline, a
// loop of the read4 of the same sampler and layout over the same items, per
// variant and layout, for runs of 16, 256 and 4096 items in images of 256^2
// and 4096^2 texels (or the sizes a benchmark names), and where a scenario
// asks, beside a plain loop of 16-byte stores (what a run that stores one
// value cannot beat), a loop of one single read per item, and the same run
// sent to the general border loop (its y step made non-integral: 1e-30 for a
// zero step, which changes no coordinate, else the next float up).  The
// images are never filled: their pages read as zeros, so that a large image
// costs no memory.  After the runs a table gives ns per item and the
// speed-up over the read4 loop.  Origins and steps are given in texels; a
// normalized sampler gets them divided by the image's size.  On a shared
// machine pin the benchmark and repeat it; the table keeps the fastest
// repetition:  taskset -c 5 edge_run_bench --benchmark_repetitions=5
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "bench/read4_run_loop.h"
#include "host/host.h"

namespace pikta::bench::runs {

using pikta::host::Layout;
using pikta::host::Variant;

// A kind of run: its step, its origin as a fraction of the image's size plus
// an offset in texels on each axis, and whether it is timed beside a plain
// store loop and a loop of single reads as well.
struct Scenario {
  const char* name;
  float step_x, step_y;
  float origin_x_fraction, origin_x_offset;
  float origin_y_fraction, origin_y_offset;
  bool store_baseline = false;
  bool single_baseline = false;
  bool general_baseline = false;
};

// A scenario of the run read of one SamplerMode.
struct ModeScenario {
  unsigned mode;
  Scenario scenario;
};

constexpr int kCounts[] = {16, 256, 4096};
constexpr int kSizes[] = {256, 4096};

struct Bench {
  unsigned mode;
  Variant variant;
  Layout layout;
  Scenario scenario;
  int count;
  int size;
};

// The square image of `size` texels per side, made on first use.
inline pikta::host::Image& image_of(int size) {
  static std::map<int, std::unique_ptr<pikta::host::Image>> images;
  std::unique_ptr<pikta::host::Image>& image = images[size];
  if (!image) {
    image =
        std::make_unique<pikta::host::Image>(pikta::host::ImageSpec{.width = size, .height = size});
  }
  return *image;
}

// Output room for the run in both layouts.
struct Output {
  std::vector<float> out;
  float* plane(int c) { return out.data() + c * 4096; }
  Output() : out(4 * 4096 + 16) {}
};

// The run's origin and step in the sampler's units.
struct Line {
  alignas(16) float origin[4] = {};
  alignas(16) float step[4] = {};

  explicit Line(const Bench& b) {
    const float size = static_cast<float>(b.size);
    const float scale = (b.mode & PIKTA_NORMALIZED_COORDS) != 0 ? 1.0f / size : 1.0f;
    origin[0] = (b.scenario.origin_x_fraction * size + b.scenario.origin_x_offset) * scale;
    origin[1] = (b.scenario.origin_y_fraction * size + b.scenario.origin_y_offset) * scale;
    step[0] = b.scenario.step_x * scale;
    step[1] = b.scenario.step_y * scale;
  }
  float x(float t) const { return origin[0] + step[0] * t; }
  float y(float t) const { return origin[1] + step[1] * t; }
};

inline void report_items(benchmark::State& state, int items) {
  state.counters["ns_per_item"] = pikta::bench::time_per_unit(static_cast<double>(items));
}

// The run read; with `integral_y` false its y step is the nearest
// non-integral one, which sends an integral run to the general border loop.
inline void run_read(benchmark::State& state, Bench b, bool integral_y = true) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  Line line(b);
  if (!integral_y) {
    const float sy = line.step[1];
    line.step[1] = sy == 0 ? 1e-30f : std::nextafter(sy, 2 * sy);
  }
  const __m128 o = _mm_load_ps(line.origin);
  const __m128 s = _mm_load_ps(line.step);
  Output out;
  if (b.layout == Layout::transposed) {
    auto* fn = pikta::host::slot_function<pikta_read_array_transposed_fn>(
        b.variant, b.layout, PIKTA_FTT_READ_ARRAY_2D + b.mode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), out.plane(1), out.plane(2), out.plane(3), o, s);
      benchmark::ClobberMemory();
    }
  } else {
    auto* fn = pikta::host::slot_function<pikta_read_array_fn>(b.variant, b.layout,
                                                               PIKTA_FT_READ_ARRAY_2D + b.mode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), o, s);
      benchmark::ClobberMemory();
    }
  }
  report_items(state, b.count);
}

// The baseline: the read4 of the same sampler and layout for every group,
// called from a loop compiled for the variant (bench/read4_run_loop.h).
inline void read4_loop(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  const Line line(b);
  const bool transposed = b.layout == Layout::transposed;
  auto* fn = pikta::host::slot_function<pikta_read4_2d_fn>(
      b.variant, b.layout,
      (transposed ? unsigned{PIKTA_FTT_READ4_2D} : unsigned{PIKTA_FT_READ4_2D}) + b.mode);
  auto* loop = pikta::bench::read4_run_loop(b.variant);
  Output out;
  float* const planes[4] = {out.plane(0), out.plane(1), out.plane(2), out.plane(3)};
  for (auto _ : state) {
    loop(fn, desc, 0, b.count, planes, line.origin, line.step, transposed);
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

// One single read of the same sampler per item.
inline void single_loop(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  const Line line(b);
  auto* fn = pikta::host::slot_function<pikta_read_ff_fn>(b.variant, Layout::transposed,
                                                          PIKTA_FTT_READ_2D_FF + b.mode);
  Output out;
  for (auto _ : state) {
    for (int i = 0; i < b.count; ++i) {
      const float t = static_cast<float>(i);
      _mm_store_ps(out.out.data() + 4 * i, fn(desc, _mm_setr_ps(line.x(t), line.y(t), 0, 0)));
    }
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

// What a zero-step run cannot beat: one 16-byte store per item.
inline void store_loop(benchmark::State& state, Bench b) {
  Output out;
  const __m128 v = _mm_set1_ps(0.25f);
  for (auto _ : state) {
    float* at = out.out.data();
    benchmark::DoNotOptimize(at);
    for (int i = 0; i < b.count; ++i) _mm_store_ps(at + 4 * i, v);
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

inline std::string name_of(const char* kind, const Bench& b) {
  return std::string(kind) + "/" + std::string(pikta::host::variant_name(b.variant)) +
         (b.layout == Layout::transposed ? "/transposed/" : "/untransposed/") + b.scenario.name +
         "/" + std::to_string(b.count) + "/" + std::to_string(b.size);
}

inline void print_ratios(const pikta::bench::NsReporter& reporter,
                         const std::vector<Bench>& benches) {
  std::printf(
      "\nns per item: run read vs read4 loop (speed-up), and a store loop, single reads and the "
      "general loop\n");
  for (const Bench& b : benches) {
    const auto run = reporter.ns(name_of("run", b));
    const auto base = reporter.ns(name_of("read4", b));
    if (!run || !base) continue;
    std::printf("  %-48s %7.2f vs %7.2f  ->  %5.2fx", name_of("", b).c_str() + 1, *run, *base,
                *base / *run);
    if (const auto store = reporter.ns(name_of("store", b)))
      std::printf("   store %5.2f (run %4.2fx)", *store, *run / *store);
    if (const auto single = reporter.ns(name_of("single", b)))
      std::printf("   single %5.2f (%5.2fx)", *single, *single / *run);
    if (const auto general = reporter.ns(name_of("general", b)))
      std::printf("   general %5.2f (%5.2fx)", *general, *general / *run);
    std::printf("\n");
  }
}

// Times every scenario in every supported variant and layout, in images of
// `sizes` texels per side, then prints the table of ratios.
inline int run_benchmarks(int argc, char** argv, const std::vector<ModeScenario>& scenarios,
                          const std::vector<int>& sizes = {std::begin(kSizes), std::end(kSizes)}) {
  std::vector<Bench> benches;
  for (Variant v : pikta::host::supported_variants())
    for (Layout layout : {Layout::untransposed, Layout::transposed})
      for (const ModeScenario& s : scenarios)
        for (int count : kCounts)
          for (int size : sizes) benches.push_back({s.mode, v, layout, s.scenario, count, size});
  for (const Bench& b : benches) {
    benchmark::RegisterBenchmark(name_of("run", b).c_str(), run_read, b, true);
    benchmark::RegisterBenchmark(name_of("read4", b).c_str(), read4_loop, b);
    if (b.scenario.store_baseline)
      benchmark::RegisterBenchmark(name_of("store", b).c_str(), store_loop, b);
    if (b.scenario.single_baseline)
      benchmark::RegisterBenchmark(name_of("single", b).c_str(), single_loop, b);
    if (b.scenario.general_baseline)
      benchmark::RegisterBenchmark(name_of("general", b).c_str(), run_read, b, false);
  }
  benchmark::Initialize(&argc, argv);
  pikta::bench::NsReporter reporter("ns_per_item");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter, benches);
  benchmark::Shutdown();
  return 0;
}

// The same for the scenarios of one SamplerMode.
template <std::size_t n>
int run_benchmarks(int argc, char** argv, unsigned mode, const Scenario (&scenarios)[n],
                   const std::vector<int>& sizes = {std::begin(kSizes), std::end(kSizes)}) {
  std::vector<ModeScenario> of_mode;
  for (const Scenario& s : scenarios) of_mode.push_back({mode, s});
  return run_benchmarks(argc, argv, of_mode, sizes);
}

}  // namespace pikta::bench::runs
