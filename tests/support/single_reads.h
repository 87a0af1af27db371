// Calls the single read that the tables hold for a ReadFunction.
#pragma once

#include <pikta/pikta.h>

#include "host/variant.h"
#include "tests/reference/reference.h"

namespace pikta::test {

// The slot of `fn` in FunctionTableTransposed.
unsigned single_read_slot(const reference::ReadFunction& fn);

// Calls that slot of `variant`'s transposed table.
reference::Lanes call_single_read(host::Variant variant, const reference::ReadFunction& fn,
                                  const ImageDescriptor* desc, const reference::Lanes& coord);

}  // namespace pikta::test
