// Builds a table of the current variant from its list of SamplerBlocks and
// single slots, entirely at compile time: every slot of a block holds the
// family's function for that SamplerMode when the SamplerMode rules call it
// legal, and the stub the rules name otherwise.
#pragma once

#include <array>
#include <cstddef>

#include "tables/entries.h"
#include "tables/sampler_rules.h"
#include "tables/stubs.h"

namespace pikta::PIKTA_NS::tables {

using pikta::tables::BlockKind;
using pikta::tables::illegal_stub;
using pikta::tables::Stub;
using pikta::tables::stub_slot;

// Reaching this during constant evaluation stops the build with `what` in the
// diagnostic: the table description contradicts the SamplerMode rules.
[[noreturn]] inline void table_error(const char* what) {
  (void)what;
  __builtin_trap();
}

#define PIKTA_FAMILY_ENUM_(id, ...) id,
enum class Family { none, PIKTA_FAMILIES(PIKTA_FAMILY_ENUM_) };
#undef PIKTA_FAMILY_ENUM_

#define PIKTA_HAS_CASE_(mode, ...) case mode:
#define PIKTA_HAS_FAMILY_(id, stem, layout, samplers, type, member) \
  case Family::id:                                                   \
    switch (mode) {                                                  \
      samplers(PIKTA_HAS_CASE_) return true;                         \
      default: return false;                                         \
    }

// Whether `family` has a function for SamplerMode `mode`.
constexpr bool family_has(Family family, unsigned mode) {
  switch (family) {
    PIKTA_FAMILIES(PIKTA_HAS_FAMILY_)
    case Family::none: break;
  }
  return false;
}
#undef PIKTA_HAS_FAMILY_
#undef PIKTA_HAS_CASE_

#define PIKTA_SLOT_CASE_(mode, words, stem, layout, member) \
  case mode: return pikta_slot{.member = &PIKTA_ENTRY_NAME(stem, words, layout)};
#define PIKTA_SLOT_FAMILY_(id, stem, layout, samplers, type, member) \
  case Family::id:                                                    \
    switch (mode) {                                                   \
      samplers(PIKTA_SLOT_CASE_, stem, layout, member)                \
      default: break;                                                 \
    }                                                                 \
    break;

// The function of `family` for SamplerMode `mode`.
constexpr pikta_slot family_slot(Family family, unsigned mode) {
  switch (family) {
    PIKTA_FAMILIES(PIKTA_SLOT_FAMILY_)
    case Family::none: break;
  }
  table_error("the family has no function for this SamplerMode");
}
#undef PIKTA_SLOT_FAMILY_
#undef PIKTA_SLOT_CASE_

// One SamplerBlock: 256 slots from `start`.  A SamplerMode that `own` has a
// function for takes it (the 1D and 1D-array linear clamp reads); every other
// legal one takes the function of `family`.
struct Block {
  unsigned start;
  BlockKind kind;
  Family family;
  Family own = Family::none;
  bool mirrored_before_filter = false;
};

// One single slot, holding the only function of its family.
struct Single {
  unsigned slot;
  Family family;
};

constexpr pikta_slot block_slot(const Block& block, unsigned mode) {
  const Stub stub = illegal_stub(block.kind, mode, block.mirrored_before_filter);
  const bool has = family_has(block.family, mode) || family_has(block.own, mode);
  if (stub != Stub::none) {
    if (has) table_error("a family names a function for an illegal SamplerMode");
    return stub_slot(stub);
  }
  if (family_has(block.own, mode)) return family_slot(block.own, mode);
  return family_slot(block.family, mode);
}

template <std::size_t N, std::size_t B, std::size_t S>
constexpr std::array<pikta_slot, N> build_table(const Block (&blocks)[B],
                                                const Single (&singles)[S]) {
  std::array<pikta_slot, N> table{};
  std::array<bool, N> filled{};
  for (const Block& block : blocks) {
    for (unsigned mode = 0; mode < PIKTA_SAMPLER_BLOCK_SLOTS; ++mode) {
      const unsigned slot = block.start + mode;
      if (slot >= N || filled[slot]) table_error("blocks overlap or leave the table");
      table[slot] = block_slot(block, mode);
      filled[slot] = true;
    }
  }
  for (const Single& single : singles) {
    if (single.slot >= N || filled[single.slot]) table_error("a single slot overlaps");
    table[single.slot] = family_slot(single.family, 0);
    filled[single.slot] = true;
  }
  for (bool f : filled)
    if (!f) table_error("a slot is left empty");
  return table;
}

}  // namespace pikta::PIKTA_NS::tables
