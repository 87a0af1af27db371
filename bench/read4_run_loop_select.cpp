// The read4 loop of a variant.
#include "bench/read4_run_loop.h"

namespace pikta::bench {

namespace sse3 { Read4RunLoop read4_run_loop; }
namespace sse41 { Read4RunLoop read4_run_loop; }
namespace avx10 { Read4RunLoop read4_run_loop; }

// Does not check that the CPU can run the loop; the harness passes only variants from
// supported_variants().
Read4RunLoop* read4_run_loop(host::Variant variant) {
  switch (variant) {
    case host::Variant::sse3: return &sse3::read4_run_loop;
    case host::Variant::sse41: return &sse41::read4_run_loop;
    // Covers avx10, so the result is never null.
    default: return &avx10::read4_run_loop;
  }
}

}  // namespace pikta::bench
