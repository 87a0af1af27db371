// Calls of the run reads as a host makes them, into output buffers between
// canaries: each buffer (the pixel-major one or each of the four channel
// arrays) is 16-byte but not 32-byte aligned and has 64 canary bytes on each
// side, and its whole capacity starts out as canaries, so that a test sees
// exactly which bytes a call wrote.
#pragma once

#include <pikta/pikta.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/variant.h"
#include "tests/reference/reference.h"
#include "tests/support/layouts.h"

namespace pikta::test {

using host::Layout;
using host::Variant;

// One item of a run: R, G, B, A as bits.
struct Item {
  std::uint32_t bits[4];
  bool operator==(const Item&) const = default;
};

// The item of a model's or a read's four lanes.
inline Item item_of(const reference::Lanes& lanes) {
  Item item;
  std::memcpy(item.bits, lanes.bits, sizeof item.bits);
  return item;
}

// The canary word; no sample of the format has these bits.
inline constexpr std::uint32_t kCanary = 0xA5A5A5A5u;

class RunOutput {
 public:
  RunOutput(Layout layout, std::size_t capacity_items);

  Layout layout() const { return layout_; }
  // The pixel-major buffer, or channel array c (0 R, 1 G, 2 B, 3 A).
  float* out() { return plane(0); }
  float* plane(int c);

  Item item(std::size_t i) const;
  // Whether exactly the first `items` items were written (no word of them
  // still a canary) and no other byte, inside the capacity or around it.
  bool written_exactly(std::size_t items) const;
  // Every byte back to the canary.
  void reset();

 private:
  struct Buffer {
    std::vector<std::uint32_t> words;
    std::size_t first = 0;  // index of the first word of the output
  };
  static constexpr std::size_t kCanaryWords = 16;

  std::uint32_t word(int buffer, std::size_t i) const;
  bool buffer_written_exactly(const Buffer& b, std::size_t words) const;

  Layout layout_;
  std::size_t capacity_items_;
  std::vector<Buffer> buffers_;  // one untransposed, four transposed
};

// The run read in SamplerMode `mode` of the variant's table of `layout`.
void* run_function(Variant variant, Layout layout, unsigned mode);

struct RunArgs {
  std::int32_t start = 0;
  std::uintptr_t count = 0;
  float origin[4] = {};
  float step[4] = {};
};

// The run of `count` items from index `start` on the line (ox, oy) + t (sx, sy).
inline RunArgs run_of(std::int32_t start, std::uintptr_t count, float ox, float oy, float sx,
                      float sy) {
  return RunArgs{.start = start, .count = count, .origin = {ox, oy}, .step = {sx, sy}};
}

// The items a call stores: its whole groups of four.
inline std::size_t stored_items(const RunArgs& run) { return 4 * ((run.count + 3) / 4); }

// The run for failure messages: its start, count, origin and step.
std::string describe(const RunArgs& run);

// Calls the run read with `out`'s buffers and returns its result.
int call_run(Variant variant, unsigned mode, const ImageDescriptor* desc, const RunArgs& run,
             RunOutput& out);

// The sample of the read4 slot of `mode` and `layout` for four coordinates,
// item k as R, G, B, A.
void read4_items(Variant variant, Layout layout, unsigned mode, const ImageDescriptor* desc,
                 const float x[4], const float y[4], Item items[4]);

// The single read of `mode` at (x, y).
Item single_item(Variant variant, unsigned mode, const ImageDescriptor* desc, float x, float y);

}  // namespace pikta::test
