// The illegal-sampler stubs.  Each table's translation unit includes this
// header, so every table gets its own file-local copy of the stubs it uses.
// A stub ignores whatever its slot's operation passes and traps at once.
#pragma once

#include <pikta/pikta.h>

#include "tables/sampler_rules.h"

namespace pikta::tables {
namespace {

// The asm label makes the reason the symbol name, so a backtrace from the trap shows it. It sits
// on a separate declaration because GCC rejects it on a definition. A naked function has no
// prologue, so ud2 is its first instruction and no argument or stack slot is touched.
#define PIKTA_STUB_(fn, reason)                                                        \
  void fn() __asm__("__illegal_sampler_mode__" #reason);                                \
  [[gnu::naked, maybe_unused]] void fn() { __asm__("ud2"); }

PIKTA_STUB_(stub_linear_mip, linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
PIKTA_STUB_(stub_anisotropic_mip, anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0)
PIKTA_STUB_(stub_unknown_mip, unknown_mip_mode)
PIKTA_STUB_(stub_anisotropic, anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0)
PIKTA_STUB_(stub_unknown_filter, unknown_filter_mode)
PIKTA_STUB_(stub_unknown_address, unknown_address_mode)
PIKTA_STUB_(stub_repeat_unnormalized, clamp_repeat_must_use_normalized_coords)
PIKTA_STUB_(stub_mirrored_unnormalized, clamp_mirrored_repeat_must_use_normalized_coords)
PIKTA_STUB_(stub_int_repeat, integer_coords_may_not_use_clamp_repeat)
PIKTA_STUB_(stub_int_mirrored, integer_coords_may_not_use_clamp_mirrored_repeat)
PIKTA_STUB_(stub_int_normalized, integer_coords_may_not_use_normalized_coords)
PIKTA_STUB_(stub_int_linear, integer_coords_must_use_nearest_filter_mode)
PIKTA_STUB_(stub_result_linear, read_imagei_and_read_imageu_must_use_nearest_filter_mode)

#undef PIKTA_STUB_

constexpr pikta_slot stub_slot(Stub stub) {
  // There is no default, so the compiler can warn when a new Stub value lacks a case.
  switch (stub) {
    // SamplerModes 64 to 127, whatever their lower bits, because the mip field is tested first.
    case Stub::linear_mip_filtering: return {.any = &stub_linear_mip};
    case Stub::anisotropic_mip_filtering: return {.any = &stub_anisotropic_mip};
    case Stub::unknown_mip_mode: return {.any = &stub_unknown_mip};
    case Stub::anisotropic_filtering: return {.any = &stub_anisotropic};
    case Stub::unknown_filter_mode: return {.any = &stub_unknown_filter};
    // Address values 5 to 7, for example SamplerMode 13.
    case Stub::unknown_address_mode: return {.any = &stub_unknown_address};
    case Stub::clamp_repeat_needs_normalized: return {.any = &stub_repeat_unnormalized};
    case Stub::clamp_mirrored_repeat_needs_normalized: return {.any = &stub_mirrored_unnormalized};
    // Covers normalized values too: SamplerMode 11 lands here because the address is tested before
    // normalization.
    case Stub::integer_coords_no_clamp_repeat: return {.any = &stub_int_repeat};
    case Stub::integer_coords_no_clamp_mirrored_repeat: return {.any = &stub_int_mirrored};
    // SamplerMode 24 is also linear, but normalization is tested before the filter.
    case Stub::integer_coords_no_normalized: return {.any = &stub_int_normalized};
    case Stub::integer_coords_need_nearest: return {.any = &stub_int_linear};
    // SamplerMode 19 lands here, not at clamp_repeat, since integer-result blocks test the filter
    // first.
    case Stub::integer_result_needs_nearest: return {.any = &stub_result_linear};
    case Stub::none: break;
  }
  // block_slot calls this only for a value other than none; during constant evaluation, getting
  // here would be a compile error.
  __builtin_trap();  // unreachable: a legal SamplerMode has no stub
}

}  // namespace
}  // namespace pikta::tables
