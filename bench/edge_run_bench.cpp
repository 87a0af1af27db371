// The unnormalized linear clamp_edge run read against a loop of its read4
// (bench/run_bench_harness.h):
//   k1        a filter's row run, step (1, 0), between two rows
//   k2        a 2x reduction, step (2, 0)
//   diagonal  a shear, step (1, 1)
//   zero      a zero step, beside a plain loop of 16-byte stores
//   half      a 2x enlargement, step (0.5, 0): the fractional row path
// Every run starts off texel centres: the row runs in the middle of the
// image, the diagonal near its top left corner.
#include "bench/run_bench_harness.h"

namespace {

using pikta::bench::runs::Scenario;

constexpr Scenario kScenarios[] = {{"k1", 1, 0, 0.125f, 0.8f, 0.5f, 0.75f},
                                   {"k2", 2, 0, 0.125f, 0.8f, 0.5f, 0.75f},
                                   {"diagonal", 1, 1, 0.0f, 0.8f, 0.0f, 0.75f},
                                   {"zero", 0, 0, 0.125f, 0.8f, 0.5f, 0.75f, true},
                                   {"half", 0.5f, 0, 0.125f, 0.8f, 0.5f, 0.75f}};

}  // namespace

int main(int argc, char** argv) {
  return pikta::bench::runs::run_benchmarks(argc, argv, 18, kScenarios);
}
