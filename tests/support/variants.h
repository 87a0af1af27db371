// The build variants a test runs: every variant this processor supports.  The
// first call says on stderr which variants are skipped.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/variant.h"

namespace pikta::host {
// Prints a variant by name in test failures.
inline void PrintTo(Variant variant, std::ostream* os) { *os << variant_name(variant); }
}  // namespace pikta::host

namespace pikta::test {

const std::vector<host::Variant>& variants();

// For INSTANTIATE_TEST_SUITE_P(..., ValuesIn(variants()), variant_name).
std::string variant_name(const ::testing::TestParamInfo<host::Variant>& info);

}  // namespace pikta::test
