/*
 * Builds the constant blocks that descriptors point into. The constructor poisons both arrays
 * first and then writes each entry at its offset from a base inside the array, so whatever no
 * entry covers keeps the poison. One shared instance serves as the default, and a separate
 * no-access mapping stands in for a block that must not be read.
 */
#include "host/constants.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pikta::host {

namespace {

void poison(unsigned char* bytes, std::size_t n) {
  for (std::size_t i = 0; i + 4 <= n; i += 4) std::memcpy(bytes + i, &kPoisonWord, 4);
}

template <class T>
void put4(unsigned char* at, T value) {
  // `T` must be four bytes wide, as each lane copies exactly four bytes.
  for (int lane = 0; lane < 4; ++lane) std::memcpy(at + lane * 4, &value, 4);
}

}  // namespace

ConstantBlocks::ConstantBlocks() {
  poison(read_, sizeof read_);
  poison(write_, sizeof write_);

  // The base sits 192 bytes in, so negative offsets stay inside: -128 lands at read_[64], after 64
  // bytes of poison.
  unsigned char* rc = read_ + kReadBefore;
  put4(rc + PIKTA_RC_SNORM_SCALE, PIKTA_SNORM_SCALE);
  put4(rc + PIKTA_RC_HALF_TEXEL, PIKTA_HALF_TEXEL);
  put4(rc + PIKTA_RC_SNORM_MIN, PIKTA_SNORM_MIN);
  put4(rc + PIKTA_RC_FLOAT_ONE, PIKTA_FLOAT_ONE);
  put4(rc + PIKTA_RC_ROUND_LIMIT, PIKTA_ROUND_LIMIT);
  for (std::int32_t lane = 0; lane < 4; ++lane)
    std::memcpy(rc + PIKTA_RC_LANE_INDEX + 4 * lane, &lane, 4);
  std::memset(rc + PIKTA_RC_SNORM_BYTE_MIN, static_cast<unsigned char>(PIKTA_SNORM_BYTE_MIN), 16);
  put4(rc + PIKTA_RC_INDEX_STEP, PIKTA_INDEX_STEP);

  unsigned char* wc = write_ + kWriteBefore;
  put4(wc + PIKTA_WC_WRITE_SCALE, PIKTA_WRITE_SCALE);
  put4(wc + PIKTA_WC_WRITE_MAX, PIKTA_WRITE_MAX);
  put4(wc + PIKTA_WC_WRITE_MIN, PIKTA_WRITE_MIN);
  put4(wc + PIKTA_WC_BYTE_MASK, static_cast<std::uint32_t>(PIKTA_BYTE_MASK));
  put4(wc + PIKTA_WC_ABS_MASK, static_cast<std::uint32_t>(PIKTA_ABS_MASK));
}

void ConstantBlocks::set_read_entry(int offset, const void* value16) {
  std::memcpy(read_ + kReadBefore + offset, value16, 16);
}

void ConstantBlocks::set_write_entry(int offset, const void* value16) {
  std::memcpy(write_ + kWriteBefore + offset, value16, 16);
}

const ConstantBlocks& default_constants() {
  static const ConstantBlocks blocks;
  return blocks;
}

const void* unreadable_constants() {
  static const void* const middle = [] {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Two pages, so that offsets on either side of the middle, -128 as well as 256, hit
    // inaccessible memory; the mapping is kept for the life of the process.
    void* p = mmap(nullptr, 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      std::perror("mmap");
      std::abort();
    }
    return static_cast<const void*>(static_cast<const unsigned char*>(p) + page);
  }();
  return middle;
}

}  // namespace pikta::host
