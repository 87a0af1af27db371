// The check that every linear clamp run test makes of a run: in every
// variant and both layouts the call returns 0, writes exactly its groups
// (canaries around and after them), stores the same items whatever the output
// held before, the same bits in every variant, and every item is
// the scalar model's: the border sample, or the integral model's item for a
// run that takes an integral path.  A run that the model zero-fills as a whole is made on
// an unreadable image, and a run without an integral step with unreadable
// write_constants, so that either reading anything faults.
#pragma once

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "host/image.h"
#include "tests/array/run_calls.h"

namespace pikta::test::border {

inline constexpr unsigned kMode = 17;

// Whether step lane `lane` converts to a 32-bit integer and back unchanged.
inline bool integral_step(float step) {
  return step >= -2147483648.0f && step < 2147483648.0f &&
         static_cast<float>(static_cast<std::int32_t>(step)) == step;
}

// Checks `run` on `image` as described above; failures name `what`.
void expect_run_matches_model(host::Image& image, const RunArgs& run, const std::string& what);

}  // namespace pikta::test::border
