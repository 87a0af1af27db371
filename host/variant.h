// Build variants as the host sees them: which the processor supports, and the
// pair of tables of each.
#pragma once

#include <pikta/pikta.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace pikta::host {

enum class Variant { sse3, sse41, avx10 };

inline constexpr Variant kAllVariants[] = {Variant::sse3, Variant::sse41, Variant::avx10};

std::string_view variant_name(Variant variant);  // "SSE3", "SSE41", "AVX10"

// Whether this processor (and its operating system, for AVX state) can run
// the variant.
bool cpu_supports(Variant variant);
std::vector<Variant> supported_variants();
Variant best_variant();

enum class Layout { untransposed, transposed };

const pikta_slot* table(Variant variant, Layout layout);
std::size_t table_slots(Layout layout);

// The function in `slot`, as the operation's function type.
template <class Fn>
Fn* slot_function(const pikta_slot* table, unsigned slot) {
  Fn* fn;
  std::memcpy(&fn, &table[slot], sizeof fn);
  return fn;
}

// The function in `slot` of the variant's table of `layout`.
template <class Fn>
Fn* slot_function(Variant variant, Layout layout, unsigned slot) {
  return slot_function<Fn>(table(variant, layout), slot);
}

}  // namespace pikta::host
