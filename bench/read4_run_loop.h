// The baseline of the run read benchmark: what a host without run reads
// does, one call of the read4 slot per group, from a loop compiled for the
// slot's variant (so that the sixteen floats come back in registers and no
// thunk stands between the loop and the slot).
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "host/variant.h"

namespace pikta::bench {

// The groups of items start .. start + count - 1 (count a multiple of four)
// of the line origin + step x n, each by one read4 call, stored as the run
// read stores them: pixel-major at planes[0], or channel-major into the four
// planes.
using Read4RunLoop = void(pikta_read4_2d_fn* fn, const ImageDescriptor* desc, std::int32_t start,
                          int count, float* const planes[4], const float origin[2],
                          const float step[2], bool transposed);

Read4RunLoop* read4_run_loop(host::Variant variant);

}  // namespace pikta::bench
