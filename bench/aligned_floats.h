// Float arrays on 32-byte boundaries, for the coordinates that the timing
// loops load as whole vectors.
#pragma once

#include <cstdlib>
#include <memory>

namespace pikta::bench {

struct FreeDeleter {
  void operator()(float* p) const { std::free(p); }
};
using Floats = std::unique_ptr<float[], FreeDeleter>;

// `n` floats, 32-byte aligned; `n` a multiple of 8.
inline Floats aligned_floats(int n) {
  return Floats(static_cast<float*>(std::aligned_alloc(32, sizeof(float) * n)));
}

}  // namespace pikta::bench
