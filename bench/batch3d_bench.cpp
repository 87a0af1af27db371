// The four-pixel reads of 3D images against four single 3D reads of the same
// sampler at the same coordinates, per variant and layout, on a volume that
// fits in L1 (16^3) and on a 256^3 one, with random quads (four pixels
// anywhere in the volume) and coherent quads (four neighbours along x, as a
// volume kernel reads them).  Every read runs through the lean loops of
// group_loops.h, compiled for its variant, with the coordinates in registers;
// the loops alone (empty reads of the same signatures) are timed too.
// Reports ns per pixel and, after the run, each group read's speed-up over the
// single reads, the minimum of the repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/aligned_floats.h"
#include "bench/group_loops.h"
#include "bench/ns_reporter.h"
#include "host/host.h"

namespace {

using pikta::bench::aligned_floats;
using pikta::bench::Floats;
using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;

constexpr int kGroups = 256;

struct Sampler {
  const char* name;
  unsigned mode;
};

const Sampler kSamplers[] = {
    {"nearest_clamp_none", 0},     {"nearest_clamp", 1},
    {"nearest_clamp_edge", 2},     {"nearest_norm_clamp_edge", 10},
    {"nearest_norm_repeat", 11},   {"nearest_norm_mirrored", 12},
    {"trilinear_clamp_none", 16},  {"trilinear_clamp", 17},
    {"trilinear_clamp_edge", 18},  {"trilinear_norm_clamp_none", 24},
    {"trilinear_norm_clamp", 25},  {"trilinear_norm_clamp_edge", 26},
    {"trilinear_norm_repeat", 27}, {"trilinear_norm_mirrored", 28},
};

// The coordinates in the forms the loops take: x, y and z of every pixel,
// group after group, and one (x, y, z, 0) vector per pixel for the single
// reads.
struct Coords {
  Floats x = aligned_floats(4 * kGroups), y = aligned_floats(4 * kGroups),
         z = aligned_floats(4 * kGroups), xyz = aligned_floats(16 * kGroups);
};

// Positions half a texel or more inside every face, so that every sampler
// reads within its caller limits; normalized samplers get them divided by the
// extent.
std::unique_ptr<Coords> coords_for(bool coherent, int size, bool normalized) {
  auto c = std::make_unique<Coords>();
  unsigned state = 1;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  const float span = static_cast<float>(size) - 1.0f - 4.0f;
  const float scale = normalized ? 1.0f / static_cast<float>(size) : 1.0f;
  for (int g = 0; g < kGroups; ++g) {
    const float x0 = 0.5f + next() * span, y0 = 0.5f + next() * span, z0 = 0.5f + next() * span;
    for (int k = 0; k < 4; ++k) {
      const int i = 4 * g + k;
      c->x[i] = (coherent ? x0 + 0.9f * static_cast<float>(k) : 0.5f + next() * span) * scale;
      c->y[i] = (coherent ? y0 : 0.5f + next() * span) * scale;
      c->z[i] = (coherent ? z0 : 0.5f + next() * span) * scale;
      c->xyz[4 * i] = c->x[i];
      c->xyz[4 * i + 1] = c->y[i];
      c->xyz[4 * i + 2] = c->z[i];
      c->xyz[4 * i + 3] = 0.0f;
    }
  }
  return c;
}

int fill_byte(int x, int y, int z, int c) {
  return (x * 31 + y * 17 + z * 13 + c * 59) % 256 - 128;
}

const Image& volume(int size) {
  static Image small(ImageSpec{.kind = ImageKind::image3d, .width = 16, .height = 16, .depth = 16});
  static Image large(
      ImageSpec{.kind = ImageKind::image3d, .width = 256, .height = 256, .depth = 256});
  static const bool filled = [] {
    small.fill(fill_byte);
    large.fill(fill_byte);
    return true;
  }();
  (void)filled;
  return size == 16 ? small : large;
}

// `s` null: the loop alone, with the empty read of the same signature.
void group_reads(benchmark::State& state, const Sampler* s, int size, bool coherent, Variant v,
                 Layout layout) {
  const Image& image = volume(size);
  const auto c = coords_for(coherent, size, s && (s->mode & 8u) != 0);
  const pikta::bench::GroupLoops& loops = pikta::bench::group_loops(v);
  const unsigned block = layout == Layout::transposed ? unsigned{PIKTA_FTT_READ4_3D}
                                                      : unsigned{PIKTA_FT_READ4_3D};
  auto* read4 = s ? pikta::host::slot_function<pikta_read4_3d_fn>(v, layout, block + s->mode)
                  : loops.empty_read4_3d;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        loops.read4_3d(read4, image.desc(), c->x.get(), c->y.get(), c->z.get(), kGroups));
  }
  state.counters["ns_per_pixel"] = pikta::bench::time_per_unit(kGroups * 4.0);
}

void single_reads(benchmark::State& state, const Sampler* s, int size, bool coherent, Variant v) {
  const Image& image = volume(size);
  const auto c = coords_for(coherent, size, s && (s->mode & 8u) != 0);
  const pikta::bench::GroupLoops& loops = pikta::bench::group_loops(v);
  auto* read = s ? pikta::host::slot_function<pikta_read_ff_fn>(v, Layout::transposed,
                                                                PIKTA_FTT_READ_3D_FF + s->mode)
                 : loops.empty_single;
  for (auto _ : state) {
    benchmark::DoNotOptimize(loops.single(read, image.desc(), c->xyz.get(), 4 * kGroups));
  }
  state.counters["ns_per_pixel"] = pikta::bench::time_per_unit(kGroups * 4.0);
}

std::string name_of(const char* what, const Sampler& s, int size, bool coherent, Variant v) {
  return std::string(what) + "/" + s.name + "/" + std::to_string(size) + "^3/" +
         (coherent ? "coherent" : "random") + "/" + std::string(pikta::host::variant_name(v));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Row {
    std::string group, single;
  };
  std::vector<Row> rows;
  std::vector<std::string> loops;
  for (Variant v : pikta::host::supported_variants()) {
    const std::string v_name(pikta::host::variant_name(v));
    loops.push_back("loop_read4/empty/" + v_name);
    benchmark::RegisterBenchmark(loops.back().c_str(), group_reads, nullptr, 16, false, v,
                                 Layout::untransposed)
        ->Repetitions(3)
        ->MinTime(0.02);
    loops.push_back("loop_single/empty/" + v_name);
    benchmark::RegisterBenchmark(loops.back().c_str(), single_reads, nullptr, 16, false, v)
        ->Repetitions(3)
        ->MinTime(0.02);
    for (int size : {16, 256}) {
      for (bool coherent : {false, true}) {
        for (const Sampler& s : kSamplers) {
          const std::string single = name_of("single", s, size, coherent, v);
          benchmark::RegisterBenchmark(single.c_str(), single_reads, &s, size, coherent, v)
              ->Repetitions(3)
              ->MinTime(0.02);
          for (Layout layout : {Layout::untransposed, Layout::transposed}) {
            const char* l = layout == Layout::transposed ? "read4_transposed" : "read4";
            const std::string group = name_of(l, s, size, coherent, v);
            benchmark::RegisterBenchmark(group.c_str(), group_reads, &s, size, coherent, v, layout)
                ->Repetitions(3)
                ->MinTime(0.02);
            rows.push_back({group, single});
          }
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
  std::printf("\n%-64s %9s %9s %9s\n", "group read (min of repetitions)", "ns/pixel", "single",
              "speed-up");
  for (const Row& r : rows) {
    const auto g = reporter.ns(r.group), s = reporter.ns(r.single);
    if (!g || !s) continue;
    std::printf("%-64s %9.2f %9.2f %8.2fx\n", r.group.c_str(), *g, *s, *s / *g);
  }
  return 0;
}
