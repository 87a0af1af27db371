// A block fill with a repeated 4-byte pattern, which this platform's C
// library does not offer: `bytes` bytes from `dst` hold the pattern's bytes
// over and over, byte i being pattern byte i % 4.  No alignment required.
#pragma once

#include <cstddef>

namespace pikta::PIKTA_NS::array {

void fill_pattern4(void* dst, const void* pattern, std::size_t bytes);

}  // namespace pikta::PIKTA_NS::array
