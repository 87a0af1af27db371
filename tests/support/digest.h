// A digest of the results of a fixed corpus, for tests that pin every bit of
// every result with one constant, the same on x86-64 and 32-bit x86.
#pragma once

#include <cstdint>

#include "tests/reference/reference.h"

namespace pikta::test {

// FNV-1a over 32-bit words, each taken byte by byte from the lowest.
class Digest {
 public:
  void add(std::uint32_t word) {
    for (int b = 0; b < 4; ++b) {
      value_ ^= (word >> (8 * b)) & 0xFFu;
      value_ *= 1099511628211ull;
    }
  }
  void add(const reference::Lanes& lanes) {
    for (std::uint32_t word : lanes.bits) add(word);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace pikta::test
