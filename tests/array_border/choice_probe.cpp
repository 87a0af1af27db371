/*
 * Forwards a probe request to the copy built for the requested variant. The namespaces declared
 * here must match the PIKTA_NS values that choice_probe_variant.cpp is compiled with, or the calls
 * do not link.
 */
#include "tests/array_border/choice_probe.h"

namespace pikta::test {

namespace sse3 {
BorderChoice border_choice(const ImageDescriptor* desc, const RunArgs& run);
}
namespace sse41 {
BorderChoice border_choice(const ImageDescriptor* desc, const RunArgs& run);
}
namespace avx10 {
BorderChoice border_choice(const ImageDescriptor* desc, const RunArgs& run);
}

BorderChoice border_choice(Variant variant, const ImageDescriptor* desc, const RunArgs& run) {
  switch (variant) {
    case Variant::sse3: return sse3::border_choice(desc, run);
    case Variant::sse41: return sse41::border_choice(desc, run);
    case Variant::avx10: break;
  }
  return avx10::border_choice(desc, run);
}

}  // namespace pikta::test
