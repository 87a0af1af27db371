// A SamplerMode taken apart into the properties the reads are templated on.
#pragma once

namespace pikta::sampler {

enum class Address { none, clamp, edge, repeat, mirrored };

struct Sampler {
  Address address;
  bool normalized;
  bool linear;
};

// The sampler of a legal SamplerMode (bits 0-2 address mode, bit 3
// normalized, bits 4-5 filter).
constexpr Sampler from_mode(unsigned mode) {
  constexpr Address kAddress[] = {Address::none, Address::clamp, Address::edge, Address::repeat,
                                  Address::mirrored};
  return {kAddress[mode & 7u], ((mode >> 3) & 1u) != 0, ((mode >> 4) & 3u) == 1};
}

}  // namespace pikta::sampler
