// The path that the linear clamp run read chooses for a run, and what it
// hands that path, as the entry of each variant computes them.  The probe is
// compiled once per variant from the library's own choice, so a test can
// show every row of the selection by its values.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "host/variant.h"
#include "tests/array/run_calls.h"

namespace pikta::test {

struct BorderChoice {
  const char* path;  // "zero_fill", "zero_step", "general_loop", "forward_row", ...
  // Handed to the integral runs.
  std::int32_t k, ky, first_column, first_row, width, height;
  std::int32_t i0x, i0y, i1x, i1y;
  float a, b;
  bool exact_x, exact_y;
  // Handed to the fractional row runs.
  float row_t[4];
  float row_x[4];
  std::uintptr_t top_row;
  std::int32_t top, bottom;
  bool row_exact_y;
  float row_b;
};

BorderChoice border_choice(Variant variant, const ImageDescriptor* desc, const RunArgs& run);

}  // namespace pikta::test
