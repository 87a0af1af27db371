// The page size, and how far a row of an image lies from a page boundary: for
// tests that check that an image's placement really puts its rows against
// their guard pages.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "host/image.h"

namespace pikta::test {

inline std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The bytes between row (y, z) of `image` and the page boundary after its
// last pixel (`after_end`) or before its first.
inline std::size_t gap_to_page(const host::Image& image, int y, int z, bool after_end) {
  const std::size_t page = page_size();
  const auto start = reinterpret_cast<std::uintptr_t>(image.pixel(0, y, z));
  const std::uintptr_t end = start + 4 * static_cast<std::uintptr_t>(image.width());
  return after_end ? (page - end % page) % page : start % page;
}

}  // namespace pikta::test
