// The parts of a SamplerMode that tests choose their coordinates and limits
// by: normalized coordinates, the address mode, the linear filter.
#pragma once

#include <pikta/pikta.h>

namespace pikta::test {

inline bool normalized(unsigned mode) { return (mode & PIKTA_NORMALIZED_COORDS) != 0; }
inline unsigned address(unsigned mode) { return mode & PIKTA_ADDRESS_MASK; }
inline bool linear_filter(unsigned mode) { return (mode & PIKTA_FILTER_LINEAR) != 0; }

}  // namespace pikta::test
