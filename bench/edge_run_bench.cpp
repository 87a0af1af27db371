// The unnormalized linear clamp_edge run read against its baseline, a loop
// of the read4 of the same sampler and layout over the same items, per
// variant and layout, for runs of 16, 256 and 4096 items in images of 256^2
// and 4096^2 texels:
//   k1        a filter's row run, step (1, 0), between two rows
//   k2        a 2x reduction, step (2, 0)
//   diagonal  a shear, step (1, 1)
//   zero      a zero step, beside a plain loop of 16-byte stores
// Every run starts in the middle of the image, off texel centres.  After the
// run a table gives ns per item and the speed-up over the read4 loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "host/host.h"

namespace {

using pikta::host::Layout;
using pikta::host::Variant;

constexpr unsigned kMode = 18;

struct Scenario {
  const char* name;
  float step_x, step_y;
};
constexpr Scenario kScenarios[] = {{"k1", 1, 0}, {"k2", 2, 0}, {"diagonal", 1, 1}, {"zero", 0, 0}};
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

// Output room for the run in both layouts.
struct Output {
  std::vector<float> out;
  float* plane(int c) { return out.data() + c * 4096; }
  Output() : out(4 * 4096 + 16) {}
};

// The run's origin: the middle of the image, a third of a texel off centre.
void origin_of(const Bench& b, float origin[4]) {
  const float middle = static_cast<float>(b.size / 2);
  origin[0] = b.scenario.step_y != 0 ? 0.8f : middle / 4 + 0.8f;
  origin[1] = b.scenario.step_y != 0 ? 0.75f : middle + 0.75f;
  origin[2] = origin[3] = 0.0f;
}

void report_items(benchmark::State& state, int items) {
  state.counters["ns_per_item"] = pikta::bench::time_per_unit(static_cast<double>(items));
}

void run_read(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  alignas(16) float origin[4];
  origin_of(b, origin);
  const __m128 o = _mm_load_ps(origin);
  const __m128 s = _mm_setr_ps(b.scenario.step_x, b.scenario.step_y, 0, 0);
  Output out;
  if (b.layout == Layout::transposed) {
    auto* fn = pikta::host::slot_function<pikta_read_array_transposed_fn>(
        b.variant, b.layout, PIKTA_FTT_READ_ARRAY_2D + kMode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), out.plane(1), out.plane(2), out.plane(3), o, s);
      benchmark::ClobberMemory();
    }
  } else {
    auto* fn = pikta::host::slot_function<pikta_read_array_fn>(b.variant, b.layout,
                                                               PIKTA_FT_READ_ARRAY_2D + kMode);
    for (auto _ : state) {
      fn(desc, 0, b.count, out.plane(0), o, s);
      benchmark::ClobberMemory();
    }
  }
  report_items(state, b.count);
}

// The baseline: the read4 of the same sampler and layout for every group.
void read4_loop(benchmark::State& state, Bench b) {
  const ImageDescriptor* desc = image_of(b.size).desc();
  alignas(16) float origin[4];
  origin_of(b, origin);
  const bool transposed = b.layout == Layout::transposed;
  auto* fn = pikta::host::slot_function<pikta_read4_2d_fn>(
      b.variant, b.layout,
      (transposed ? unsigned{PIKTA_FTT_READ4_2D} : unsigned{PIKTA_FT_READ4_2D}) + kMode);
  const auto& calls = pikta::host::variant_calls(b.variant);
  Output out;
  for (auto _ : state) {
    for (int g = 0; g < b.count / 4; ++g) {
      alignas(16) float x[4], y[4];
      for (int j = 0; j < 4; ++j) {
        const float t = static_cast<float>(4 * g + j);
        x[j] = origin[0] + b.scenario.step_x * t;
        y[j] = origin[1] + b.scenario.step_y * t;
      }
      calls.read4_2d(fn, desc, x, y, out.out.data() + 16 * g);
    }
    benchmark::ClobberMemory();
  }
  report_items(state, b.count);
}

// What a zero-step run cannot beat: one 16-byte store per item.
void store_loop(benchmark::State& state, Bench b) {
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

std::string name_of(const char* kind, const Bench& b) {
  return std::string(kind) + "/" + std::string(pikta::host::variant_name(b.variant)) +
         (b.layout == Layout::transposed ? "/transposed/" : "/untransposed/") + b.scenario.name +
         "/" + std::to_string(b.count) + "/" + std::to_string(b.size);
}

void print_ratios(const pikta::bench::NsReporter& reporter, const std::vector<Bench>& benches) {
  std::printf("\nns per item: run read vs read4 loop (speed-up); zero step vs store loop\n");
  for (const Bench& b : benches) {
    const auto run = reporter.ns(name_of("run", b));
    const auto base = reporter.ns(name_of("read4", b));
    if (!run || !base) continue;
    std::printf("  %-48s %7.2f vs %7.2f  ->  %5.2fx", name_of("", b).c_str() + 1, *run, *base,
                *base / *run);
    if (const auto store = reporter.ns(name_of("store", b))) std::printf("   store %5.2f", *store);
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
    if (b.scenario.step_x == 0 && b.scenario.step_y == 0)
      benchmark::RegisterBenchmark(name_of("store", b).c_str(), store_loop, b);
  }
  benchmark::Initialize(&argc, argv);
  pikta::bench::NsReporter reporter("ns_per_item");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter, benches);
  benchmark::Shutdown();
  return 0;
}
