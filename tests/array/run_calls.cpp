/*
 * Makes the run read calls for the tests and records what they write. A RunOutput is built for one
 * layout and filled with canaries, call_run picks the entry point from that layout and passes it
 * the buffers, and item and written_exactly then inspect the result. A RunOutput used for another
 * call needs reset first, or words of the earlier call count as written.
 */
#include "tests/array/run_calls.h"

#include <cstdio>
#include <cstring>

#include "host/calls.h"
#include "tests/support/group_slots.h"
#include "tests/support/lanes.h"
#include "tests/support/single_reads.h"

namespace pikta::test {

RunOutput::RunOutput(Layout layout, std::size_t capacity_items)
    : layout_(layout), capacity_items_(capacity_items) {
  const int count = layout == Layout::untransposed ? 1 : 4;
  const std::size_t words = layout == Layout::untransposed ? 4 * capacity_items : capacity_items;
  for (int b = 0; b < count; ++b) {
    Buffer buffer;
    // The 8 spare words pay for the alignment search below: it moves the start by at most 7 words,
    // so at least 16 canaries still follow the output.
    buffer.words.assign(words + 2 * kCanaryWords + 8, kCanary);
    // The first output word 16 bytes past a 32-byte boundary.
    const auto base = reinterpret_cast<std::uintptr_t>(buffer.words.data());
    std::size_t first = kCanaryWords;
    while ((base + 4 * first) % 32 != 16) ++first;
    // Kept as an index, which stays aligned only while the vector keeps its storage: moving the
    // buffer does, copying it need not.
    buffer.first = first;
    buffers_.push_back(std::move(buffer));
  }
}

// Untransposed output has buffer 0 alone, so c must be 0 there.
float* RunOutput::plane(int c) {
  return reinterpret_cast<float*>(buffers_[c].words.data() + buffers_[c].first);
}

std::uint32_t RunOutput::word(int buffer, std::size_t i) const {
  return buffers_[buffer].words[buffers_[buffer].first + i];
}

Item RunOutput::item(std::size_t i) const {
  Item it;
  for (int c = 0; c < 4; ++c)
    it.bits[c] = layout_ == Layout::untransposed ? word(0, 4 * i + c) : word(c, i);
  return it;
}

bool RunOutput::buffer_written_exactly(const Buffer& b, std::size_t words) const {
  for (std::size_t i = 0; i < b.words.size(); ++i) {
    const bool inside = i >= b.first && i < b.first + words;
    // Fails on a canary inside the output or a changed word outside it. With words = 0 nothing is
    // inside, so every word must still be a canary.
    if ((b.words[i] == kCanary) == inside) return false;
  }
  return true;
}

bool RunOutput::written_exactly(std::size_t items) const {
  // Beyond the capacity, the trailing canaries would count as output.
  if (items > capacity_items_) return false;
  const std::size_t words = layout_ == Layout::untransposed ? 4 * items : items;
  for (const Buffer& b : buffers_)
    if (!buffer_written_exactly(b, words)) return false;
  return true;
}

void RunOutput::reset() {
  for (Buffer& b : buffers_) std::fill(b.words.begin(), b.words.end(), kCanary);
}

namespace {

unsigned run_slot(Layout layout, unsigned mode) {
  return (layout == Layout::untransposed ? unsigned{PIKTA_FT_READ_ARRAY_2D}
                                         : unsigned{PIKTA_FTT_READ_ARRAY_2D}) +
         mode;
}

}  // namespace

void* run_function(Variant variant, Layout layout, unsigned mode) {
  return host::slot_function<void>(variant, layout, run_slot(layout, mode));
}

int call_run(Variant variant, unsigned mode, const ImageDescriptor* desc, const RunArgs& run,
             RunOutput& out) {
  // Unaligned loads, as RunArgs only guarantees float alignment; all four lanes reach the call,
  // including those run_of leaves 0.
  const __m128 origin = _mm_loadu_ps(run.origin);
  const __m128 step = _mm_loadu_ps(run.step);
  const unsigned slot = run_slot(out.layout(), mode);
  if (out.layout() == Layout::untransposed) {
    auto* fn = host::slot_function<pikta_read_array_fn>(variant, Layout::untransposed, slot);
    return fn(desc, run.start, run.count, out.out(), origin, step);
  }
  auto* fn = host::slot_function<pikta_read_array_transposed_fn>(variant, Layout::transposed, slot);
  return fn(desc, run.start, run.count, out.plane(0), out.plane(1), out.plane(2), out.plane(3),
            origin, step);
}

void read4_items(Variant variant, Layout layout, unsigned mode, const ImageDescriptor* desc,
                 const float x[4], const float y[4], Item items[4]) {
  alignas(32) float v[16];
  host::variant_calls(variant).read4_2d(read4_2d_slot(variant, layout, mode), desc, x, y, v);
  for (int k = 0; k < 4; ++k) items[k] = item_of(pixel_of(v, 4, k, layout));
}

Item single_item(Variant variant, unsigned mode, const ImageDescriptor* desc, float x, float y) {
  return item_of(
      call_single_read(variant, {reference::Dim::d2, 'f', 'f', mode}, desc, floats(x, y)));
}

std::string describe(const RunArgs& run) {
  char text[200];
  // Nine significant digits identify a float exactly, so a failing run can be rebuilt from the
  // message; lanes 2 and 3 are not printed.
  std::snprintf(text, sizeof text, "start %d count %llu origin (%.9g, %.9g) step (%.9g, %.9g)",
                run.start, static_cast<unsigned long long>(run.count), run.origin[0], run.origin[1],
                run.step[0], run.step[1]);
  return text;
}

}  // namespace pikta::test
