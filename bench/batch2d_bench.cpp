// The four- and eight-pixel reads of 2D images against four (or eight)
// single reads of the same sampler at the same coordinates, per variant and
// layout, by path, on an image that fits in L1 (32 x 32) and on a 1024 x 1024
// one.  Reports ns per pixel and, after the run, each group read's speed-up
// over the single reads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "host/calls.h"
#include "host/host.h"

namespace {

using pikta::host::Image;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;

constexpr int kGroups = 256;

// A path and the coordinates of its groups: group g at row `g % rows`, lane k
// at column base + step * k (+ a fraction for bilinear).
struct PathCase {
  const char* name;
  unsigned mode;
  float step;      // columns between lanes: 1 consecutive, 2 pairs
  float fraction;  // added to every x and y (0.5: texel centres)
  bool scattered;  // lanes spread over the image (general path)
};

const PathCase kCases[] = {
    {"nearest_consecutive", 0, 1, 0.5f, false},  {"nearest_general", 0, 1, 0.5f, true},
    {"bilinear_consecutive", 16, 1, 0.3f, false}, {"bilinear_pairs", 16, 2, 0.3f, false},
    {"bilinear_general", 16, 1, 0.3f, true},      {"bilinear_edge_consecutive", 18, 1, 0.3f, false},
};

struct Coords {
  std::vector<float> x, y;  // kGroups * 8 each: lanes 0-7 of every group
};

Coords coords_for(const PathCase& c, int size) {
  Coords co{std::vector<float>(kGroups * 8), std::vector<float>(kGroups * 8)};
  unsigned state = 1;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
  };
  for (int g = 0; g < kGroups; ++g) {
    // Columns and rows from 1 to size - 2, so that every texel and its
    // neighbours lie inside the image.
    const int row = 1 + next(size - 3), base = 1 + next(size - 20);
    for (int k = 0; k < 8; ++k) {
      const int column = c.scattered ? 1 + next(size - 3) : base + static_cast<int>(c.step) * k;
      co.x[8 * g + k] = static_cast<float>(column) + c.fraction;
      co.y[8 * g + k] = static_cast<float>(c.scattered ? 1 + next(size - 3) : row) + c.fraction;
    }
  }
  return co;
}

int fill_byte(int x, int y, int, int c) { return (x * 31 + y * 17 + c * 59) % 256 - 128; }

void group_read(benchmark::State& state, const PathCase* c, int size, Variant v, Layout layout,
                bool eight) {
  Image image(ImageSpec{.width = size, .height = size});
  image.fill(fill_byte);
  const Coords co = coords_for(*c, size);
  const auto& calls = pikta::host::variant_calls(v);
  const bool t = layout == Layout::transposed;
  alignas(32) float out[32];
  if (eight) {
    auto* read8 = pikta::host::slot_function<pikta_read8_2d_fn>(
        v, layout, (t ? PIKTA_FTT_READ8_2D : PIKTA_FT_READ8_2D) + c->mode);
    for (auto _ : state) {
      for (int g = 0; g < kGroups; ++g) {
        calls.read8_2d(read8, image.desc(), &co.x[8 * g], &co.y[8 * g], out);
        benchmark::DoNotOptimize(out);
      }
    }
  } else {
    auto* read4 = pikta::host::slot_function<pikta_read4_2d_fn>(
        v, layout, (t ? PIKTA_FTT_READ4_2D : PIKTA_FT_READ4_2D) + c->mode);
    for (auto _ : state) {
      for (int g = 0; g < kGroups; ++g) {
        calls.read4_2d(read4, image.desc(), &co.x[8 * g], &co.y[8 * g], out);
        benchmark::DoNotOptimize(out);
      }
    }
  }
  state.counters["ns_per_pixel"] = pikta::bench::time_per_unit(kGroups * (eight ? 8.0 : 4.0));
}

void single_reads(benchmark::State& state, const PathCase* c, int size, Variant v) {
  Image image(ImageSpec{.width = size, .height = size});
  image.fill(fill_byte);
  const Coords co = coords_for(*c, size);
  auto* read = pikta::host::slot_function<pikta_read_ff_fn>(v, Layout::transposed,
                                                            PIKTA_FTT_READ_2D_FF + c->mode);
  for (auto _ : state) {
    for (int g = 0; g < kGroups; ++g) {
      for (int k = 0; k < 4; ++k) {
        const __m128 r = read(image.desc(), _mm_setr_ps(co.x[8 * g + k], co.y[8 * g + k], 0, 0));
        benchmark::DoNotOptimize(r);
      }
    }
  }
  state.counters["ns_per_pixel"] = pikta::bench::time_per_unit(kGroups * 4.0);
}

std::string name_of(const char* what, const PathCase& c, int size, Variant v) {
  return std::string(what) + "/" + c.name + "/" + std::to_string(size) + "/" +
         std::string(pikta::host::variant_name(v));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Row {
    std::string group, single, read8;
  };
  std::vector<Row> rows;
  for (Variant v : pikta::host::supported_variants()) {
    for (int size : {32, 1024}) {
      for (const PathCase& c : kCases) {
        const std::string single = name_of("single", c, size, v);
        benchmark::RegisterBenchmark(single.c_str(), single_reads, &c, size, v);
        for (Layout layout : {Layout::untransposed, Layout::transposed}) {
          const char* l = layout == Layout::transposed ? "read4_transposed" : "read4";
          const char* l8 = layout == Layout::transposed ? "read8_transposed" : "read8";
          const std::string group = name_of(l, c, size, v), read8 = name_of(l8, c, size, v);
          benchmark::RegisterBenchmark(group.c_str(), group_read, &c, size, v, layout, false);
          benchmark::RegisterBenchmark(read8.c_str(), group_read, &c, size, v, layout, true);
          rows.push_back({group, single, read8});
        }
      }
    }
  }
  pikta::bench::NsReporter reporter("ns_per_pixel");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-52s %9s %9s %9s %14s\n", "group read", "ns/pixel", "single", "speed-up",
              "read8/read4");
  for (const Row& r : rows) {
    const auto g = reporter.ns(r.group), s = reporter.ns(r.single), e = reporter.ns(r.read8);
    if (!g || !s || !e) continue;
    // read8 against read4 per call: per pixel times two.
    std::printf("%-52s %9.2f %9.2f %8.2fx %14.2f\n", r.group.c_str(), *g, *s, *s / *g,
                (*e * 8) / (*g * 4));
  }
  return 0;
}
