// Calls the single read that the tables hold for a ReadFunction, and the
// fixture of the test suites that run such reads in every variant.
#pragma once

#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <string>

#include "host/variant.h"
#include "tests/reference/reference.h"

namespace pikta::test {

// The slot of `fn` in FunctionTableTransposed.
unsigned single_read_slot(const reference::ReadFunction& fn);

// Calls that slot of `variant`'s transposed table.
reference::Lanes call_single_read(host::Variant variant, const reference::ReadFunction& fn,
                                  const ImageDescriptor* desc, const reference::Lanes& coord);

// The read's name for failure messages, e.g. "read_2d_if mode 9".
std::string describe(const reference::ReadFunction& fn);

// Test suites parameterized by the variants this processor runs
// (INSTANTIATE_TEST_SUITE_P with ValuesIn(variants())); read() calls the
// variant under test.
class SingleReadTest : public ::testing::TestWithParam<host::Variant> {
 protected:
  reference::Lanes read(const reference::ReadFunction& fn, const ImageDescriptor* desc,
                        const reference::Lanes& coord) const {
    return call_single_read(GetParam(), fn, desc, coord);
  }
};

}  // namespace pikta::test
