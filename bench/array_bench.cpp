// The run reads of the common loop and the nearest clamp row run against their baselines, per
// variant and layout, for runs of 16, 256 and 4096 items in images of 256^2 and 4096^2 texels:
//   nearest_row    the nearest clamp row run (SamplerMode 1), step (1, 0),
//                  starting 8.25 texels left of the image's middle column
//   nearest_edge   the common loop of nearest clamp_edge (2), step (1, 0)
//   linear_edge    the common loop of normalized linear clamp_edge (26), a
//                  step of 0.75 texel along a row
// Baselines: the host's naive loop of read4 slot calls over the same items,
// one single read per item, and (for the row run) a plain loop of 16-byte
// stores of the same bytes, the limit of any run.  After the run a table
// gives ns per item and the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "host/host.h"

namespace {

using pikta::host::Layout;
using pikta::host::Variant;

struct Scenario {
  const char* name;
  unsigned mode;
  float step_texels;  // along x; y stays on one row
};
constexpr Scenario kScenarios[] = {
    {"nearest_row", 1, 1.0f}, {"nearest_edge", 2, 1.0f}, {"linear_edge", 26, 0.75f}};
constexpr int kCounts[] = {16, 256, 4096};
constexpr int kSizes[] = {256, 4096};

struct Bench {
  Variant variant;
  Layout layout;
  Scenario scenario;
  int count;
  int size;
};

pikta::host::Image& image_of(int size) {
  static pikta::host::Image small(pikta::host::ImageSpec{.width = 256, .height = 256});
  static pikta::host::Image large(pikta::host::ImageSpec{.width = 4096, .height = 4096});
  return size == 256 ? small : large;
}

// Output room for 4096 items in either layout, 16-byte aligned.
struct Output {
  std::vector<float> floats = std::vector<float>(4 * 4096 + 16);
  float* plane(int c) { return floats.data() + c * 4096; }
};

bool normalized(const Bench& b) { return (b.scenario.mode & 8) != 0; }

// The run's line in the sampler's units: from 8.25 texels left of the
// middle column, on the middle row's centre.
struct LineOf {
  float origin[4] = {};
  float step[4] = {};
  explicit LineOf(const Bench& b) {
    const float scale = normalized(b) ? 1.0f / float(b.size) : 1.0f;
    origin[0] = (float(b.size / 2) - 8.25f) * scale;
    origin[1] = (float(b.size / 2) + 0.5f) * scale;
    step[0] = b.scenario.step_texels * scale;
  }
};

void report_items(benchmark::State& state, int items) {
  state.counters["ns_per_item"] = pikta::bench::time_per_unit(static_cast<double>(items));
}

void run_read(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  const LineOf line(b);
  const __m128 o = _mm_loadu_ps(line.origin), s = _mm_loadu_ps(line.step);
  Output out;
  if (b.layout == Layout::transposed) {
    auto* fn = pikta::host::slot_function<pikta_read_array_transposed_fn>(
        b.variant, b.layout, PIKTA_FTT_READ_ARRAY_2D + b.scenario.mode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), out.plane(1), out.plane(2), out.plane(3), o, s);
      benchmark::ClobberMemory();
    }
  } else {
    auto* fn = pikta::host::slot_function<pikta_read_array_fn>(
        b.variant, b.layout, PIKTA_FT_READ_ARRAY_2D + b.scenario.mode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), o, s);
      benchmark::ClobberMemory();
    }
  }
  report_items(state, b.count);
}

// The host's naive loop: the read4 slot of the same sampler and layout for
// every group, coordinates formed as the run forms them.
void read4_loop(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  const LineOf line(b);
  const bool transposed = b.layout == Layout::transposed;
  auto* fn = pikta::host::slot_function<pikta_read4_2d_fn>(
      b.variant, b.layout,
      (transposed ? unsigned{PIKTA_FTT_READ4_2D} : unsigned{PIKTA_FT_READ4_2D}) + b.scenario.mode);
  const auto& calls = pikta::host::variant_calls(b.variant);
  Output out;
  for (auto _ : state) {
    for (int g = 0; g < b.count / 4; ++g) {
      alignas(16) float x[4], y[4];
      for (int j = 0; j < 4; ++j) {
        x[j] = line.origin[0] + line.step[0] * static_cast<float>(4 * g + j);
        y[j] = line.origin[1];
      }
      calls.read4_2d(fn, desc, x, y, out.floats.data() + 16 * g);
    }
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

// One single read per item.
void single_loop(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  const LineOf line(b);
  auto* fn = pikta::host::slot_function<pikta_read_ff_fn>(b.variant, Layout::transposed,
                                                          PIKTA_FTT_READ_2D_FF + b.scenario.mode);
  Output out;
  for (auto _ : state) {
    for (int i = 0; i < b.count; ++i) {
      const float x = line.origin[0] + line.step[0] * static_cast<float>(i);
      _mm_store_ps(out.floats.data() + 4 * i, fn(desc, _mm_setr_ps(x, line.origin[1], 0, 0)));
    }
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

// What no run can beat: one 16-byte store per item.
void store_loop(benchmark::State& state, Bench b) {
  Output out;
  const __m128 v = _mm_set1_ps(0.25f);
  for (auto _ : state) {
    float* at = out.floats.data();
    benchmark::DoNotOptimize(at);
    for (int i = 0; i < b.count; ++i) _mm_store_ps(at + 4 * i, v);
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

std::string name_of(const char* kind, const Bench& b) {
  return std::string(kind) + "/" + std::string(pikta::host::variant_name(b.variant)) +
         (b.layout == Layout::transposed ? "/transposed/" : "/untransposed/") + b.scenario.name +
         "/" + std::to_string(b.count) + "/" + std::to_string(b.size);
}

void print_ratios(const pikta::bench::NsReporter& reporter, const std::vector<Bench>& benches) {
  std::printf(
      "\nns per item: run, read4 loop, single loop (run speed-up over each); row run vs the "
      "16-byte store loop\n");
  for (const Bench& b : benches) {
    const auto run = reporter.ns(name_of("run", b));
    const auto read4 = reporter.ns(name_of("read4", b));
    const auto single = reporter.ns(name_of("single", b));
    if (!run || !read4 || !single) continue;
    std::printf("  %-44s %6.2f  %6.2f (%5.2fx)  %6.2f (%5.2fx)", name_of("", b).c_str() + 1, *run,
                *read4, *read4 / *run, *single, *single / *run);
    if (const auto store = reporter.ns(name_of("store", b)))
      std::printf("   store %5.2f (run %4.2fx)", *store, *run / *store);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Bench> benches;
  for (Variant v : pikta::host::supported_variants())
    for (Layout layout : {Layout::untransposed, Layout::transposed})
      for (const Scenario& s : kScenarios)
        for (int count : kCounts)
          for (int size : kSizes) benches.push_back({v, layout, s, count, size});
  for (const Bench& b : benches) {
    benchmark::RegisterBenchmark(name_of("run", b).c_str(), run_read, b);
    benchmark::RegisterBenchmark(name_of("read4", b).c_str(), read4_loop, b);
    benchmark::RegisterBenchmark(name_of("single", b).c_str(), single_loop, b);
    if (b.scenario.mode == 1)
      benchmark::RegisterBenchmark(name_of("store", b).c_str(), store_loop, b);
  }
  benchmark::Initialize(&argc, argv);
  pikta::bench::NsReporter reporter("ns_per_item");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter, benches);
  benchmark::Shutdown();
  return 0;
}
