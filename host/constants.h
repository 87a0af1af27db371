// ReadConstants and WriteConstants blocks as a host provides them: every entry
// holds exactly the host value, every other byte is poisoned with a signalling
// NaN pattern, so that a function reading the wrong offset is seen at once.
#pragma once

#include <pikta/pikta.h>

#include <cstddef>
#include <cstdint>

namespace pikta::host {

inline constexpr std::uint32_t kPoisonWord = 0x7FBADBADu;  // a signalling NaN as a float

class ConstantBlocks {
 public:
  ConstantBlocks();
  ConstantBlocks(const ConstantBlocks&) = delete;
  ConstantBlocks& operator=(const ConstantBlocks&) = delete;

  const void* read_constants() const { return read_ + kReadBefore; }
  const void* write_constants() const { return write_ + kWriteBefore; }

  // Overwrites one 16-byte entry (for tests of a constant's role).
  void set_read_entry(int offset, const void* value16);
  void set_write_entry(int offset, const void* value16);

 private:
  static constexpr std::size_t kReadBefore = 128 + 64;  // poisoned slack on both sides
  static constexpr std::size_t kWriteBefore = 128 + 64;
  static constexpr std::size_t kReadBytes = kReadBefore + PIKTA_READ_CONSTANTS_END + 64;
  static constexpr std::size_t kWriteBytes = kWriteBefore + PIKTA_WRITE_CONSTANTS_END + 64;

  alignas(64) unsigned char read_[kReadBytes];
  alignas(64) unsigned char write_[kWriteBytes];
};

// The process-wide blocks that tests, benchmarks and the demo share.
const ConstantBlocks& default_constants();

// A 16-byte aligned pointer in the middle of PROT_NONE pages, for a
// descriptor whose read_constants or write_constants must not be read at
// all: every entry of either block faults.
const void* unreadable_constants();

}  // namespace pikta::host
