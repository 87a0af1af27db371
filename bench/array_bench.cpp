// The run reads of the common loop and the nearest clamp row run against a
// loop of their read4 and one single read per item
// (bench/run_bench_harness.h):
//   nearest_row   the nearest clamp row run (SamplerMode 1), step (1, 0),
//                 beside a plain store loop of the same bytes
//   normalized_texel_steps  the same line for normalized nearest clamp
//                 (9): a step of one texel is no row run in normalized units
//                 (that needs a step of one image width), so this times the
//                 general path, a read4 per group
//   nearest_edge  the common loop of nearest clamp_edge (2), step (1, 0)
//   linear_edge   the common loop of normalized linear clamp_edge (26), a
//                 step of 0.75 texel along a row
// Every run starts 8.25 texels left of the middle of the image, on the
// centre of its middle row.
#include "bench/run_bench_harness.h"

namespace {

using pikta::bench::runs::ModeScenario;

const std::vector<ModeScenario> kScenarios = {
    {1, {"nearest_row", 1.0f, 0, 0.5f, -8.25f, 0.5f, 0.5f, true, true}},
    {9, {"normalized_texel_steps", 1.0f, 0, 0.5f, -8.25f, 0.5f, 0.5f, true, false}},
    {2, {"nearest_edge", 1.0f, 0, 0.5f, -8.25f, 0.5f, 0.5f, false, true}},
    {26, {"linear_edge", 0.75f, 0, 0.5f, -8.25f, 0.5f, 0.5f, false, true}},
};

}  // namespace

int main(int argc, char** argv) {
  return pikta::bench::runs::run_benchmarks(argc, argv, kScenarios);
}
