// A scalar model of the linear clamp run read (unnormalized coordinates): the
// items it stores, from the run's own rules, sharing no code with the library.
//
// Item j of the run lies at origin + step x t_j, t_j its float index; its
// value is the bilinear border sample there, every texel outside the image
// counting as 0.0 and an item whose columns or rows all lie outside being
// (0, 0, 0, 0).  A run whose first and last items lie both before or both
// beyond the image on some lane stores zeros in every item, padding included.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <vector>

#include "tests/reference/reference.h"

namespace pikta::reference {

struct RunLine {
  float origin[4];
  float step[4];
};

// The float indices of the 4 x groups items: group 0 from start + lane in
// wrapping 32-bit arithmetic, then 4.0 added per group in float arithmetic.
std::vector<float> run_indices(std::int32_t start, std::uintptr_t groups);

// The border sample of one item at (x, y); `access` records each texel load.
Lanes border_sample(const ImageDescriptor& desc, float x, float y, Access* access = nullptr);

// Whether the whole run lies in the border (every item stored as zeros).
bool run_wholly_in_border(const ImageDescriptor& desc, std::int32_t start, std::uintptr_t count,
                          const RunLine& line);

// Every item the run stores, padding items included, R, G, B, A each.
std::vector<Lanes> border_run(const ImageDescriptor& desc, std::int32_t start, std::uintptr_t count,
                              const RunLine& line, Access* access = nullptr);

}  // namespace pikta::reference
