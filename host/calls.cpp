/*
 * Picks the thunk table built with a variant's own flags; any value other than sse3 or sse41 ends
 * up with the avx10 table.
 */
#include "host/calls.h"

namespace pikta::host {
namespace sse3 { extern const VariantCalls kCalls; }
namespace sse41 { extern const VariantCalls kCalls; }
namespace avx10 { extern const VariantCalls kCalls; }

const VariantCalls& variant_calls(Variant variant) {
  switch (variant) {
    case Variant::sse3: return sse3::kCalls;
    case Variant::sse41: return sse41::kCalls;
    case Variant::avx10: break;
  }
  return avx10::kCalls;
}

}  // namespace pikta::host
