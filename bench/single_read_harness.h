// The harness of the single-read benchmarks: each case is one read function on
// one image with a fixed set of coordinates.  For every case it registers the
// scalar reference model (reference::read, the naive baseline) and the table
// slot of every variant this processor supports, times the same coordinates
// through each, reports ns_per_call, and after the run prints each read's
// speed-up over the reference model.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ns_reporter.h"
#include "host/host.h"
#include "tests/reference/reference.h"

namespace pikta::bench {

// How many coordinates each case holds, so that every single-read benchmark
// makes the same number of calls per iteration.
inline constexpr int kCallsPerIteration = 256;

struct SingleReadCase {
  std::string name;
  reference::ReadFunction fn;
  unsigned block;  // start of the function's SamplerBlock in FunctionTableTransposed
  host::ImageSpec image_spec;
  std::vector<reference::Lanes> coords;  // read once each per iteration
};

// Every byte of the image's texels, as fn(x, y, z, channel).
using TexelBytes = int (*)(int x, int y, int z, int channel);

// Numbers in [0, 1) from a fixed linear congruential sequence, so that every
// run reads the same coordinates.
class UnitRandom {
 public:
  float operator()() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  std::uint32_t state_ = 12345;
};

namespace detail {

inline void report_calls(benchmark::State& state, std::size_t calls) {
  state.counters["ns_per_call"] = time_per_unit(static_cast<double>(calls));
}

template <class Fn, class CoordVector>
void time_slot(benchmark::State& state, const SingleReadCase& c, const host::Image& image,
               host::Variant v) {
  Fn* read = host::slot_function<Fn>(host::table(v, host::Layout::transposed),
                                     c.block + c.fn.sampler_mode);
  for (auto _ : state) {
    for (const reference::Lanes& l : c.coords) {
      CoordVector coord;
      std::memcpy(&coord, l.bits, sizeof coord);
      auto result = read(image.desc(), coord);
      benchmark::DoNotOptimize(result);
    }
  }
  report_calls(state, c.coords.size());
}

inline void library_reads(benchmark::State& state, const SingleReadCase* c, TexelBytes bytes,
                          host::Variant v) {
  host::Image image(c->image_spec);
  image.fill(bytes);
  const bool float_result = c->fn.result == 'f';
  if (c->fn.coord == 'f') {
    float_result ? time_slot<pikta_read_ff_fn, __m128>(state, *c, image, v)
                 : time_slot<pikta_read_if_fn, __m128>(state, *c, image, v);
  } else {
    float_result ? time_slot<pikta_read_fi_fn, __m128i>(state, *c, image, v)
                 : time_slot<pikta_read_ii_fn, __m128i>(state, *c, image, v);
  }
}

inline void reference_reads(benchmark::State& state, const SingleReadCase* c, TexelBytes bytes) {
  host::Image image(c->image_spec);
  image.fill(bytes);
  for (auto _ : state) {
    for (const reference::Lanes& l : c->coords) {
      reference::Lanes result = reference::read(*image.desc(), c->fn, l);
      benchmark::DoNotOptimize(result);
    }
  }
  report_calls(state, c->coords.size());
}

inline void print_ratios(const NsReporter& reporter, const std::vector<SingleReadCase>& cases) {
  std::printf("\nspeed-up over the reference model (reference ns per call / read ns per call)\n");
  for (const SingleReadCase& c : cases) {
    const auto baseline = reporter.ns("reference/" + c.name);
    if (!baseline) continue;
    for (host::Variant v : host::supported_variants()) {
      const std::string variant(host::variant_name(v));
      const auto ns = reporter.ns(c.name + "/" + variant);
      if (!ns) continue;
      std::printf("  %-6s %-48s %6.2f ns/call  vs %7.2f  ->  %5.1fx\n", variant.c_str(),
                  c.name.c_str(), *ns, *baseline, *baseline / *ns);
    }
  }
}

}  // namespace detail

// Registers and runs every case (`cases` must outlive the call); the body of
// a benchmark's main().
inline int run_single_read_benchmarks(int argc, char** argv,
                                      const std::vector<SingleReadCase>& cases, TexelBytes bytes) {
  for (const SingleReadCase& c : cases) {
    benchmark::RegisterBenchmark(("reference/" + c.name).c_str(), detail::reference_reads, &c,
                                 bytes);
    for (host::Variant v : host::supported_variants()) {
      benchmark::RegisterBenchmark((c.name + "/" + std::string(host::variant_name(v))).c_str(),
                                   detail::library_reads, &c, bytes, v);
    }
  }
  benchmark::Initialize(&argc, argv);
  NsReporter reporter("ns_per_call");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  detail::print_ratios(reporter, cases);
  benchmark::Shutdown();
  return 0;
}

}  // namespace pikta::bench
