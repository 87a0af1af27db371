/*
 * Answers which variants can run here and finds their tables. CPUID feature bits decide, with an
 * extra operating-system check for AVX10, and the supported list keeps the order of kAllVariants,
 * which best_variant() relies on.
 */
#include "host/variant.h"

#include <cpuid.h>

namespace pikta::host {

std::string_view variant_name(Variant variant) {
  switch (variant) {
    case Variant::sse3: return "SSE3";
    case Variant::sse41: return "SSE41";
    case Variant::avx10: return "AVX10";
  }
  return "?";
}

namespace {

bool os_saves_avx_state() {
  unsigned eax, ebx, ecx, edx;
  // OSXSAVE must be tested first: without it xgetbv raises an invalid-opcode fault.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE)) return false;
  unsigned xcr0_lo, xcr0_hi;
  __asm__("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
  // Both bits must be set: a value of 3 masks to 2, SSE state alone, and fails.
  return (xcr0_lo & 6u) == 6u;  // SSE and AVX state
}

}  // namespace

bool cpu_supports(Variant variant) {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  switch (variant) {
    case Variant::sse3: return edx & bit_SSE2;
    case Variant::sse41: return ecx & bit_SSE4_1;
    case Variant::avx10: return (ecx & bit_AVX) && os_saves_avx_state();
  }
  return false;
}

std::vector<Variant> supported_variants() {
  std::vector<Variant> result;
  for (Variant v : kAllVariants)
    if (cpu_supports(v)) result.push_back(v);
  return result;
}

Variant best_variant() {
  Variant best = Variant::sse3;
  // The last supported entry wins, so kAllVariants must run from least to most preferred; with
  // sse3 and sse41 supported the result is sse41, and an empty list leaves sse3.
  for (Variant v : supported_variants()) best = v;
  return best;
}

const pikta_slot* table(Variant variant, Layout layout) {
  const bool transposed = layout == Layout::transposed;
  switch (variant) {
    case Variant::sse3: return transposed ? __FunctionTableTransposed_SSE3 : __FunctionTable_SSE3;
    case Variant::sse41:
      return transposed ? __FunctionTableTransposed_SSE41 : __FunctionTable_SSE41;
    case Variant::avx10:
      return transposed ? __FunctionTableTransposed_AVX10 : __FunctionTable_AVX10;
  }
  return nullptr;
}

// Length of the array that table() returns for the same layout, equal for all variants.
std::size_t table_slots(Layout layout) {
  return layout == Layout::transposed ? PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS
                                      : PIKTA_FUNCTION_TABLE_SLOTS;
}

}  // namespace pikta::host
