/*
 * Hands out the table of timing loops compiled for a variant, one constant per namespace, so the
 * reference stays valid for the whole program.
 */
#include "bench/group_loops.h"

namespace pikta::bench {
namespace sse3 { extern const GroupLoops kGroupLoops; }
namespace sse41 { extern const GroupLoops kGroupLoops; }
namespace avx10 { extern const GroupLoops kGroupLoops; }

const GroupLoops& group_loops(host::Variant variant) {
  switch (variant) {
    case host::Variant::sse3: return sse3::kGroupLoops;
    case host::Variant::sse41: return sse41::kGroupLoops;
    case host::Variant::avx10: break;
  }
  return avx10::kGroupLoops;
}

}  // namespace pikta::bench
