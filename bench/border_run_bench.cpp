// The unnormalized linear clamp run read against a loop of its read4
// (bench/run_bench_harness.h):
//   rightward  a fractional row run, step (0.7, 0), between two rows
//   leftward   the same with step (-0.7, 0)
//   one_row    a fractional row run on one row (y on a texel centre)
//   general    the general border loop, step (0.7, 0.3)
//   zero_fill  a run wholly left of the image, beside a plain store loop
// and the integral runs, each beside the same run sent to the general loop:
//   k1, k-1    row runs of one column per item, step (+-1, 0)
//   k2, k-2    two columns per item
//   k3         three columns per item
//   vertical   a 2D run down one column, step (0, 1)
//   diagonal   a 2D run, step (1, 1)
// The row runs start in the middle of the image, off texel centres; the
// general and the 2D runs near the top, the 2D runs a quarter in.  Images of
// 64^2, 256^2, 512^2, 4096^2 and 8192^2 texels.
#include "bench/run_bench_harness.h"

namespace {

using pikta::bench::runs::Scenario;

constexpr Scenario kScenarios[] = {
    {"rightward", 0.7f, 0, 0.125f, 0.8f, 0.5f, 0.75f},
    {"leftward", -0.7f, 0, 0.875f, 0.8f, 0.5f, 0.75f},
    {"one_row", 0.7f, 0, 0.125f, 0.8f, 0.5f, 0.5f},
    {"general", 0.7f, 0.3f, 0.0f, 0.8f, 0.0f, 0.75f},
    {"zero_fill", 0.7f, 0, -2.0f, -3000.0f, 0.5f, 0.75f, true},
    {"k1", 1, 0, 0.5f, 0.8f, 0.5f, 0.75f, false, false, true},
    {"k-1", -1, 0, 0.5f, 0.8f, 0.5f, 0.75f, false, false, true},
    {"k2", 2, 0, 0.5f, 0.8f, 0.5f, 0.75f, false, false, true},
    {"k-2", -2, 0, 0.5f, 0.8f, 0.5f, 0.75f, false, false, true},
    {"k3", 3, 0, 0.5f, 0.8f, 0.5f, 0.75f, false, false, true},
    {"vertical", 0, 1, 0.25f, 0.8f, 0.0f, 0.75f, false, false, true},
    {"diagonal", 1, 1, 0.25f, 0.8f, 0.0f, 0.75f, false, false, true}};

}  // namespace

int main(int argc, char** argv) {
  return pikta::bench::runs::run_benchmarks(argc, argv, 17, kScenarios, {64, 256, 512, 4096, 8192});
}
