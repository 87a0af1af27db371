// The four- and eight-pixel reads of 2D images against four (or eight)
// single reads of the same sampler at the same coordinates, per variant and
// layout, by path, on an image that fits in L1 (32 x 32) and on a 1024 x 1024
// one.  Every read runs through the lean loops of group_loops.h, compiled for
// its variant; the loops alone (empty reads of the same signatures) are timed
// too.  Reports ns per pixel and, after the run, each group read's speed-up
// over the single reads and read8's time per call over read4's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "bench/aligned_floats.h"
#include "bench/group_loops.h"
#include "bench/ns_reporter.h"
#include "host/host.h"

namespace {

using pikta::bench::aligned_floats;
using pikta::bench::Floats;
using pikta::host::Image;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;

// Eight-pixel groups per iteration: as many four-pixel groups twice over, and
// eight times as many single reads.
constexpr int kGroups = 256;
constexpr int kPixels = kGroups * 8;

// A path and the coordinates of its groups: each group of eight at one row,
// lane k at column base + step * k (+ a fraction for bilinear).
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

// The coordinates in the forms the loops take: x and y of every pixel, group
// after group, and one (x, y, 0, 0) vector per pixel for the single reads.
struct Coords {
  Floats x = aligned_floats(kPixels), y = aligned_floats(kPixels), xy = aligned_floats(4 * kPixels);
};

std::unique_ptr<Coords> coords_for(const PathCase& c, int size) {
  auto co = std::make_unique<Coords>();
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
      const int p = 8 * g + k;
      const int column = c.scattered ? 1 + next(size - 3) : base + static_cast<int>(c.step) * k;
      co->x[p] = static_cast<float>(column) + c.fraction;
      co->y[p] = static_cast<float>(c.scattered ? 1 + next(size - 3) : row) + c.fraction;
      co->xy[4 * p] = co->x[p];
      co->xy[4 * p + 1] = co->y[p];
      co->xy[4 * p + 2] = co->xy[4 * p + 3] = 0.0f;
    }
  }
  return co;
}

int fill_byte(int x, int y, int, int c) { return (x * 31 + y * 17 + c * 59) % 256 - 128; }

enum class Kind { read4, read8, single };

// `empty`: the loop alone, with the empty read of the same signature.
void timed(benchmark::State& state, const PathCase* c, int size, Variant v, Layout layout,
           Kind kind, bool empty) {
  Image image(ImageSpec{.width = size, .height = size});
  image.fill(fill_byte);
  const auto co = coords_for(*c, size);
  const pikta::bench::GroupLoops& loops = pikta::bench::group_loops(v);
  const bool t = layout == Layout::transposed;
  const ImageDescriptor* desc = image.desc();
  // The slot, or the empty read of the same signature.
  auto read = [&](auto* empty_read, unsigned slot, Layout slot_layout) {
    using Fn = std::remove_pointer_t<decltype(empty_read)>;
    return empty ? empty_read : pikta::host::slot_function<Fn>(v, slot_layout, slot);
  };
  const unsigned read4_block = t ? unsigned{PIKTA_FTT_READ4_2D} : unsigned{PIKTA_FT_READ4_2D};
  const unsigned read8_block = t ? unsigned{PIKTA_FTT_READ8_2D} : unsigned{PIKTA_FT_READ8_2D};
  auto* read4 = read(loops.empty_read4, read4_block + c->mode, layout);
  auto* read8 = read(loops.empty_read8, read8_block + c->mode, layout);
  auto* single = read(loops.empty_single, PIKTA_FTT_READ_2D_FF + c->mode, Layout::transposed);
  for (auto _ : state) {
    std::uint32_t sink = 0;
    if (kind == Kind::read4) {
      sink = loops.read4(read4, desc, co->x.get(), co->y.get(), kPixels / 4);
    } else if (kind == Kind::read8) {
      sink = loops.read8(read8, desc, co->x.get(), co->y.get(), kPixels / 8);
    } else {
      sink = loops.single(single, desc, co->xy.get(), kPixels);
    }
    benchmark::DoNotOptimize(sink);
  }
  state.counters["ns_per_pixel"] = pikta::bench::time_per_unit(kPixels);
}

std::string name_of(const char* what, const char* path, int size, Variant v) {
  return std::string(what) + "/" + path + "/" + std::to_string(size) + "/" +
         std::string(pikta::host::variant_name(v));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Row {
    std::string group, single, read8;
  };
  std::vector<Row> rows;
  std::vector<std::string> loops;
  for (Variant v : pikta::host::supported_variants()) {
    const PathCase& any = kCases[0];
    for (Kind kind : {Kind::read4, Kind::read8, Kind::single}) {
      const char* what = kind == Kind::read4 ? "loop_read4" : kind == Kind::read8 ? "loop_read8"
                                                                                 : "loop_single";
      loops.push_back(name_of(what, "empty", 32, v));
      benchmark::RegisterBenchmark(loops.back().c_str(), timed, &any, 32, v, Layout::untransposed,
                                   kind, true);
    }
    for (int size : {32, 1024}) {
      for (const PathCase& c : kCases) {
        const std::string single = name_of("single", c.name, size, v);
        benchmark::RegisterBenchmark(single.c_str(), timed, &c, size, v, Layout::transposed,
                                     Kind::single, false);
        for (Layout layout : {Layout::untransposed, Layout::transposed}) {
          const bool t = layout == Layout::transposed;
          const std::string group = name_of(t ? "read4_transposed" : "read4", c.name, size, v);
          const std::string read8 = name_of(t ? "read8_transposed" : "read8", c.name, size, v);
          benchmark::RegisterBenchmark(group.c_str(), timed, &c, size, v, layout, Kind::read4,
                                       false);
          benchmark::RegisterBenchmark(read8.c_str(), timed, &c, size, v, layout, Kind::read8,
                                       false);
          rows.push_back({group, single, read8});
        }
      }
    }
  }
  pikta::bench::NsReporter reporter("ns_per_pixel");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nthe loops alone, ns per pixel (included in every figure below)\n");
  for (const std::string& l : loops) {
    if (const auto ns = reporter.ns(l)) std::printf("  %-40s %6.2f\n", l.c_str(), *ns);
  }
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
