// Nearest and integer-coordinate single reads against the scalar reference
// model (reference::read), the naive baseline, per variant this processor
// supports: 2D, 3D and array images, float and integer coordinates.  Every
// benchmark reads the same 256 coordinates per iteration, partly outside the
// image, and reports ns_per_call; after the run a table gives each read's
// speed-up over the reference model.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "host/host.h"
#include "tests/reference/reference.h"

namespace {

using pikta::host::Variant;
using pikta::reference::Dim;
using pikta::reference::Lanes;
using pikta::reference::ReadFunction;

constexpr int kCalls = 256;  // reads per iteration

struct Case {
  const char* name;
  ReadFunction fn;
  unsigned block;  // start of the function's SamplerBlock in FunctionTableTransposed
  pikta::host::ImageSpec spec;
};

const std::vector<Case>& cases() {
  using pikta::host::ImageKind;
  const pikta::host::ImageSpec image2d{.kind = ImageKind::image2d, .width = 64, .height = 64};
  const pikta::host::ImageSpec image3d{
      .kind = ImageKind::image3d, .width = 32, .height = 32, .depth = 8};
  const pikta::host::ImageSpec array{
      .kind = ImageKind::array2d, .width = 64, .height = 64, .depth = 4};
  static const std::vector<Case> all = {
      {"2d_ff_normalized_nearest_clamp_edge",
       {Dim::d2, 'f', 'f', 10},
       PIKTA_FTT_READ_2D_FF,
       image2d},
      {"2d_ff_unnormalized_nearest_clamp", {Dim::d2, 'f', 'f', 1}, PIKTA_FTT_READ_2D_FF, image2d},
      {"2d_uf_normalized_nearest_clamp_repeat",
       {Dim::d2, 'u', 'f', 11},
       PIKTA_FTT_READ_2D_UF,
       image2d},
      {"2d_fi_clamp_edge", {Dim::d2, 'f', 'i', 2}, PIKTA_FTT_READ_2D_FI, image2d},
      {"2d_ii_clamp", {Dim::d2, 'i', 'i', 1}, PIKTA_FTT_READ_2D_II, image2d},
      {"3d_ff_normalized_nearest_clamp_mirrored_repeat",
       {Dim::d3, 'f', 'f', 12},
       PIKTA_FTT_READ_3D_FF,
       image3d},
      {"3d_if_unnormalized_nearest_clamp", {Dim::d3, 'i', 'f', 1}, PIKTA_FTT_READ_3D_IF, image3d},
      {"3d_ui_clamp_edge", {Dim::d3, 'u', 'i', 2}, PIKTA_FTT_READ_3D_UI, image3d},
      {"2d_arr_ff_unnormalized_nearest_clamp_edge",
       {Dim::arr2, 'f', 'f', 2},
       PIKTA_FTT_READ_2D_ARR_FF,
       array},
      {"2d_arr_ff_normalized_nearest_clamp",
       {Dim::arr2, 'f', 'f', 9},
       PIKTA_FTT_READ_2D_ARR_FF,
       array},
      {"2d_arr_fi_clamp", {Dim::arr2, 'f', 'i', 1}, PIKTA_FTT_READ_2D_ARR_FI, array},
      {"2d_arr_ii_clamp_none", {Dim::arr2, 'i', 'i', 0}, PIKTA_FTT_READ_2D_ARR_II, array},
  };
  return all;
}

// Deterministic coordinates: about one in eight beyond an edge (except for
// clamp_none, which the caller keeps inside), layers anywhere from -1 to
// layers + 1.
struct Coordinates {
  alignas(16) Lanes lanes[kCalls];

  explicit Coordinates(const Case& c) {
    std::uint32_t state = 12345;
    auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return static_cast<float>(state >> 8) / 16777216.0f;  // [0, 1)
    };
    const bool normalized = c.fn.sampler_mode & 8;
    const bool inside = (c.fn.sampler_mode & 7) == 0;
    const float extent[3] = {static_cast<float>(c.spec.width), static_cast<float>(c.spec.height),
                             static_cast<float>(c.spec.depth)};
    for (Lanes& l : lanes) {
      for (int axis = 0; axis < 3; ++axis) {
        const bool layer = axis == 2 && c.fn.dim == Dim::arr2;
        const float s = extent[axis];
        float v = layer    ? next() * (s + 2.0f) - 1.0f
                  : inside ? next() * s
                           : next() * s * 1.25f - s * 0.125f;
        if (normalized && !layer) v /= s;
        if (c.fn.coord == 'i') {
          const std::int32_t i = static_cast<std::int32_t>(v < 0 ? v - 1.0f : v);
          std::memcpy(&l.bits[axis], &i, 4);
        } else {
          std::memcpy(&l.bits[axis], &v, 4);
        }
      }
      l.bits[3] = 0;
    }
  }
};

void report_calls(benchmark::State& state) {
  state.counters["ns_per_call"] = benchmark::Counter(
      kCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Fn, class CoordVector>
void run_reads(benchmark::State& state, const Case& c, Variant v) {
  pikta::host::Image image(c.spec);
  image.fill([](int x, int y, int z, int ch) { return x * 3 + y * 5 + z * 7 + ch; });
  const Coordinates coords(c);
  Fn* read = pikta::host::slot_function<Fn>(pikta::host::table(v, pikta::host::Layout::transposed),
                                            c.block + c.fn.sampler_mode);
  for (auto _ : state) {
    for (const Lanes& l : coords.lanes) {
      CoordVector coord;
      std::memcpy(&coord, l.bits, sizeof coord);
      auto result = read(image.desc(), coord);
      benchmark::DoNotOptimize(result);
    }
  }
  report_calls(state);
}

void library_reads(benchmark::State& state, const Case* c, Variant v) {
  const bool float_result = c->fn.result == 'f';
  if (c->fn.coord == 'f') {
    float_result ? run_reads<pikta_read_ff_fn, __m128>(state, *c, v)
                 : run_reads<pikta_read_if_fn, __m128>(state, *c, v);
  } else {
    float_result ? run_reads<pikta_read_fi_fn, __m128i>(state, *c, v)
                 : run_reads<pikta_read_ii_fn, __m128i>(state, *c, v);
  }
}

void reference_reads(benchmark::State& state, const Case* c) {
  pikta::host::Image image(c->spec);
  image.fill([](int x, int y, int z, int ch) { return x * 3 + y * 5 + z * 7 + ch; });
  const Coordinates coords(*c);
  for (auto _ : state) {
    for (const Lanes& l : coords.lanes) {
      Lanes result = pikta::reference::read(*image.desc(), c->fn, l);
      benchmark::DoNotOptimize(result);
    }
  }
  report_calls(state);
}

// Each read's speed-up over the reference model, after the run.
void print_ratios(const pikta::bench::NsReporter& reporter) {
  std::printf("\nspeed-up over the reference model (reference ns per call / read ns per call)\n");
  for (const Case& c : cases()) {
    const auto baseline = reporter.ns(std::string("reference/") + c.name);
    if (!baseline) continue;
    for (Variant v : pikta::host::supported_variants()) {
      const std::string variant(pikta::host::variant_name(v));
      const auto ns = reporter.ns(std::string(c.name) + "/" + variant);
      if (!ns) continue;
      std::printf("  %-6s %-48s %6.2f ns/call  vs %7.2f  ->  %6.1fx\n", variant.c_str(), c.name,
                  *ns, *baseline, *baseline / *ns);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : cases()) {
    benchmark::RegisterBenchmark((std::string("reference/") + c.name).c_str(), reference_reads, &c);
    for (Variant v : pikta::host::supported_variants()) {
      const std::string name =
          std::string(c.name) + "/" + std::string(pikta::host::variant_name(v));
      benchmark::RegisterBenchmark(name.c_str(), library_reads, &c, v);
    }
  }
  benchmark::Initialize(&argc, argv);
  pikta::bench::NsReporter reporter("ns_per_call");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}
