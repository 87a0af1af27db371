// The unnormalized linear clamp run read against a loop of its read4
// (bench/run_bench_harness.h):
//   rightward  a fractional row run, step (0.7, 0), between two rows
//   leftward   the same with step (-0.7, 0)
//   one_row    a fractional row run on one row (y on a texel centre)
//   general    the general border loop, step (0.7, 0.3)
//   zero_fill  a run wholly left of the image, beside a plain store loop
// The row runs start in the middle of the image, off texel centres; the
// general run near the top left corner.
#include "bench/run_bench_harness.h"

namespace {

using pikta::bench::runs::Scenario;

constexpr Scenario kScenarios[] = {{"rightward", 0.7f, 0, 0.125f, 0.8f, 0.5f, 0.75f},
                                   {"leftward", -0.7f, 0, 0.875f, 0.8f, 0.5f, 0.75f},
                                   {"one_row", 0.7f, 0, 0.125f, 0.8f, 0.5f, 0.5f},
                                   {"general", 0.7f, 0.3f, 0.0f, 0.8f, 0.0f, 0.75f},
                                   {"zero_fill", 0.7f, 0, -2.0f, -3000.0f, 0.5f, 0.75f, true}};

}  // namespace

int main(int argc, char** argv) {
  return pikta::bench::runs::run_benchmarks(argc, argv, 17, kScenarios);
}
