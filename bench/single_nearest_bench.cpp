// Nearest and integer-coordinate single reads against the scalar reference
// model (reference::read), the naive baseline, per variant this processor
// supports: 2D, 3D and array images, float and integer coordinates.  Every
// benchmark reads the same 256 coordinates per iteration, partly outside the
// image, and reports ns_per_call; after the run a table gives each read's
// speed-up over the reference model.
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
using pikta::reference::ReadFunction;

// Deterministic coordinates: about one in eight beyond an edge (except for
// clamp_none, which the caller keeps inside), layers anywhere from -1 to
// layers + 1.
std::vector<Lanes> coordinates(const SingleReadCase& c) {
  pikta::bench::UnitRandom next;
  const bool normalized = c.fn.sampler_mode & 8;
  const bool inside = (c.fn.sampler_mode & 7) == 0;
  const float extent[3] = {static_cast<float>(c.image_spec.width),
                           static_cast<float>(c.image_spec.height),
                           static_cast<float>(c.image_spec.depth)};
  std::vector<Lanes> coords(kCallsPerIteration);
  for (Lanes& l : coords) {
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
  return coords;
}

SingleReadCase nearest_case(const char* name, ReadFunction fn, unsigned block,
                            const ImageSpec& image_spec) {
  SingleReadCase c{name, fn, block, image_spec, {}};
  c.coords = coordinates(c);
  return c;
}

std::vector<SingleReadCase> cases() {
  const ImageSpec plane{.kind = ImageKind::image2d, .width = 64, .height = 64};
  const ImageSpec volume{.kind = ImageKind::image3d, .width = 32, .height = 32, .depth = 8};
  const ImageSpec layers{.kind = ImageKind::array2d, .width = 64, .height = 64, .depth = 4};
  return {
      nearest_case("2d_ff_normalized_nearest_clamp_edge", {Dim::d2, 'f', 'f', 10},
                   PIKTA_FTT_READ_2D_FF, plane),
      nearest_case("2d_ff_unnormalized_nearest_clamp", {Dim::d2, 'f', 'f', 1}, PIKTA_FTT_READ_2D_FF,
                   plane),
      nearest_case("2d_uf_normalized_nearest_clamp_repeat", {Dim::d2, 'u', 'f', 11},
                   PIKTA_FTT_READ_2D_UF, plane),
      nearest_case("2d_fi_clamp_edge", {Dim::d2, 'f', 'i', 2}, PIKTA_FTT_READ_2D_FI, plane),
      nearest_case("2d_ii_clamp", {Dim::d2, 'i', 'i', 1}, PIKTA_FTT_READ_2D_II, plane),
      nearest_case("3d_ff_normalized_nearest_clamp_mirrored_repeat", {Dim::d3, 'f', 'f', 12},
                   PIKTA_FTT_READ_3D_FF, volume),
      nearest_case("3d_if_unnormalized_nearest_clamp", {Dim::d3, 'i', 'f', 1}, PIKTA_FTT_READ_3D_IF,
                   volume),
      nearest_case("3d_ui_clamp_edge", {Dim::d3, 'u', 'i', 2}, PIKTA_FTT_READ_3D_UI, volume),
      nearest_case("2d_arr_ff_unnormalized_nearest_clamp_edge", {Dim::arr2, 'f', 'f', 2},
                   PIKTA_FTT_READ_2D_ARR_FF, layers),
      nearest_case("2d_arr_ff_normalized_nearest_clamp", {Dim::arr2, 'f', 'f', 9},
                   PIKTA_FTT_READ_2D_ARR_FF, layers),
      nearest_case("2d_arr_fi_clamp", {Dim::arr2, 'f', 'i', 1}, PIKTA_FTT_READ_2D_ARR_FI, layers),
      nearest_case("2d_arr_ii_clamp_none", {Dim::arr2, 'i', 'i', 0}, PIKTA_FTT_READ_2D_ARR_II,
                   layers),
  };
}

int texel_bytes(int x, int y, int z, int channel) { return x * 3 + y * 5 + z * 7 + channel; }

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<SingleReadCase> all = cases();
  return pikta::bench::run_single_read_benchmarks(argc, argv, all, texel_bytes);
}
