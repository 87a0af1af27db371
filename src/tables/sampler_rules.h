// The SamplerMode rules: which values a block serves, and which illegal-sampler
// stub fills every other slot.  Pure constexpr logic, shared by the table
// builders of every variant.
#pragma once

namespace pikta::tables {

// What a SamplerBlock reads, which decides its legal SamplerMode values.
enum class BlockKind {
  float_result,    // float coordinates, float result (ff)
  integer_result,  // float coordinates, integer result (if, uf)
  integer_coord,   // integer coordinates (fi, ii, ui)
};

// The illegal-sampler stubs, one per reason.  The first eight are the only ones
// a float block can hold.
enum class Stub {
  none,
  linear_mip_filtering,
  anisotropic_mip_filtering,
  unknown_mip_mode,
  anisotropic_filtering,
  unknown_filter_mode,
  unknown_address_mode,
  clamp_repeat_needs_normalized,
  clamp_mirrored_repeat_needs_normalized,
  integer_coords_no_clamp_repeat,
  integer_coords_no_clamp_mirrored_repeat,
  integer_coords_no_normalized,
  integer_coords_need_nearest,
  integer_result_needs_nearest,
};

struct SamplerFields {
  unsigned address, normalized, filter, mip;
};

constexpr SamplerFields fields(unsigned mode) {
  return {mode & 7u, (mode >> 3) & 1u, (mode >> 4) & 3u, mode >> 6};
}

// The stub for SamplerMode `mode` in a block of kind `kind`, or Stub::none when
// the value is legal.  The first rule that matches names the stub.
//
// `mirrored_before_filter` marks the 3D and array integer-result blocks, which
// report an unnormalized clamp_mirrored_repeat before a linear filter (one
// slot, SamplerMode 20, differs from the other integer-result blocks).
constexpr Stub illegal_stub(BlockKind kind, unsigned mode, bool mirrored_before_filter = false) {
  const SamplerFields s = fields(mode);
  if (s.mip == 1) return Stub::linear_mip_filtering;
  if (s.mip == 2) return Stub::anisotropic_mip_filtering;
  if (s.mip == 3) return Stub::unknown_mip_mode;
  if (s.filter == 2) return Stub::anisotropic_filtering;
  if (s.filter == 3) return Stub::unknown_filter_mode;
  if (s.address >= 5) return Stub::unknown_address_mode;
  switch (kind) {
    case BlockKind::float_result:
      if (!s.normalized && s.address == 3) return Stub::clamp_repeat_needs_normalized;
      if (!s.normalized && s.address == 4) return Stub::clamp_mirrored_repeat_needs_normalized;
      return Stub::none;
    case BlockKind::integer_coord:
      if (s.address == 3) return Stub::integer_coords_no_clamp_repeat;
      if (s.address == 4) return Stub::integer_coords_no_clamp_mirrored_repeat;
      if (s.normalized) return Stub::integer_coords_no_normalized;
      if (s.filter == 1) return Stub::integer_coords_need_nearest;
      return Stub::none;
    case BlockKind::integer_result:
      if (mirrored_before_filter && !s.normalized && s.address == 4)
        return Stub::clamp_mirrored_repeat_needs_normalized;
      if (s.filter == 1) return Stub::integer_result_needs_nearest;
      if (!s.normalized && s.address == 3) return Stub::clamp_repeat_needs_normalized;
      if (!s.normalized && s.address == 4) return Stub::clamp_mirrored_repeat_needs_normalized;
      return Stub::none;
  }
  return Stub::none;
}

}  // namespace pikta::tables
