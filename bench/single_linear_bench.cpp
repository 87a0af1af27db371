// Linear single reads (bilinear 2D, trilinear 3D, bilinear array and the
// 1D-array clamp read) against the scalar reference model (reference::read),
// the naive baseline, per variant this processor supports.  Every benchmark
// reads the same 256 coordinates per iteration; "inside" coordinates lie off
// the texel centres on every axis, so that each read loads 4 texels (2D and
// array), 8 (3D) or 2 (1D array); "edges" puts about half of them within a
// texel of an edge, where clamp takes its border path.  Reports ns_per_call
// and, after the run, each read's speed-up over the reference model.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/single_read_harness.h"

namespace {

using pikta::bench::kCallsPerIteration;
using pikta::bench::SingleReadCase;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::reference::Dim;
using pikta::reference::Lanes;

enum class Where { inside, edges };

// Deterministic coordinates.  Inside: u = k + 0.5 + f with f in [0.05, 0.95),
// never 0, so that both texels of every filtered axis lie in the image and
// differ.  Edges: every other coordinate within one texel of an edge.  Layers
// anywhere from -1 to layers + 1.
std::vector<Lanes> coordinates(const SingleReadCase& c, Where where) {
  pikta::bench::UnitRandom next;
  const bool normalized = c.fn.sampler_mode & 8;
  const bool arrays = c.fn.dim == Dim::arr2 || c.fn.dim == Dim::arr1;
  const int extent[3] = {c.image_spec.width, c.image_spec.height, c.image_spec.depth};
  std::vector<Lanes> coords(kCallsPerIteration);
  for (int n = 0; n < kCallsPerIteration; ++n) {
    for (int axis = 0; axis < 3; ++axis) {
      const float s = static_cast<float>(extent[axis]);
      const bool layer = axis == 2 && arrays;
      float v;
      if (layer) {
        v = next() * (s + 2.0f) - 1.0f;
      } else if (axis == 1 && c.fn.dim == Dim::arr1) {
        v = 0.5f;
      } else if (where == Where::edges && n % 2 == 1) {
        v = next() < 0.5f ? next() - 0.5f : s - 0.5f + next();
      } else {
        const int k = static_cast<int>(next() * (s - 1.0f));
        v = static_cast<float>(k) + 0.55f + 0.9f * next();
      }
      if (normalized && !layer) v /= s;
      std::memcpy(&coords[n].bits[axis], &v, 4);
    }
    coords[n].bits[3] = 0;
  }
  return coords;
}

SingleReadCase linear_case(const char* name, Dim dim, unsigned mode, unsigned block,
                           const ImageSpec& image_spec, Where where) {
  SingleReadCase c{name, {dim, 'f', 'f', mode}, block, image_spec, {}};
  c.coords = coordinates(c, where);
  return c;
}

std::vector<SingleReadCase> cases() {
  const ImageSpec plane{.kind = ImageKind::image2d, .width = 64, .height = 64};
  const ImageSpec volume{.kind = ImageKind::image3d, .width = 32, .height = 32, .depth = 8};
  const ImageSpec layers{.kind = ImageKind::array2d, .width = 64, .height = 64, .depth = 4};
  const ImageSpec line_layers{.kind = ImageKind::array1d, .width = 256, .depth = 4};
  const unsigned d2 = PIKTA_FTT_READ_2D_FF, d3 = PIKTA_FTT_READ_3D_FF;
  const unsigned arr2 = PIKTA_FTT_READ_2D_ARR_FF, arr1 = PIKTA_FTT_READ_1D_ARR_FF;
  return {
      linear_case("2d_ff_unnormalized_linear_clamp_none", Dim::d2, 16, d2, plane, Where::inside),
      linear_case("2d_ff_normalized_linear_clamp_edge", Dim::d2, 26, d2, plane, Where::inside),
      linear_case("2d_ff_unnormalized_linear_clamp", Dim::d2, 17, d2, plane, Where::inside),
      linear_case("2d_ff_unnormalized_linear_clamp/edges", Dim::d2, 17, d2, plane, Where::edges),
      linear_case("2d_ff_normalized_linear_clamp_repeat", Dim::d2, 27, d2, plane, Where::inside),
      linear_case("3d_ff_unnormalized_linear_clamp_none", Dim::d3, 16, d3, volume, Where::inside),
      linear_case("3d_ff_normalized_linear_clamp_edge", Dim::d3, 26, d3, volume, Where::inside),
      linear_case("3d_ff_unnormalized_linear_clamp/edges", Dim::d3, 17, d3, volume, Where::edges),
      linear_case("3d_ff_normalized_linear_clamp_mirrored_repeat", Dim::d3, 28, d3, volume,
                  Where::inside),
      linear_case("2d_arr_ff_unnormalized_linear_clamp", Dim::arr2, 17, arr2, layers,
                  Where::inside),
      linear_case("2d_arr_ff_normalized_linear_clamp_edge", Dim::arr2, 26, arr2, layers,
                  Where::inside),
      linear_case("1d_arr_ff_unnormalized_linear_clamp", Dim::arr1, 17, arr1, line_layers,
                  Where::inside),
  };
}

int texel_bytes(int x, int y, int z, int channel) {
  return x * 3 + y * 5 + z * 7 + channel * 11;
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<SingleReadCase> all = cases();
  return pikta::bench::run_single_read_benchmarks(argc, argv, all, texel_bytes);
}
