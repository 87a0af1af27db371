// The two layouts of the batched reads' results, for tests that run every
// slot in both, and their names in failure messages.
#pragma once

#include "host/variant.h"

namespace pikta::test {

inline constexpr host::Layout kLayouts[] = {host::Layout::untransposed, host::Layout::transposed};

inline const char* layout_name(host::Layout layout) {
  return layout == host::Layout::transposed ? "transposed" : "untransposed";
}

}  // namespace pikta::test
