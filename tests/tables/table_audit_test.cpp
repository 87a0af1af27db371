// Audit of the six exported tables against the layout the host relies on: what
// the library exports, the function in every slot named by the library's own
// symbol table, the stubs, and that no other slot traps at entry.
//
// The expected layout is written out here independently of the library's
// table generator: block starts, the name words of every SamplerMode and the
// stub rules.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/variant.h"
#include "tests/support/elf_symbols.h"
#include "tests/support/variants.h"

// The sanitizer build instruments the library too.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIKTA_TEST_ADDRESS_SANITIZER 1
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace {

using pikta::host::Layout;
using pikta::host::Variant;
using pikta::test::LibrarySection;
using pikta::test::LibrarySymbol;
using pikta::test::LibrarySymbols;

// How a block's slots are judged. All kinds but `single` span 256 slots, one for each SamplerMode
// byte. Of those, `floats` has 16 legal modes (3 address modes unnormalized and 5 normalized, each
// with 2 filters), `int_result` has 8 (the same without linear) and `int_coord` has 3
// (unnormalized, nearest). `single` is one slot that takes no mode.
enum class Kind { floats, int_result, int_coord, single };

struct BlockSpec {
  unsigned start;
  Kind kind;
  std::string stem;  // operation, dimension and type letters, e.g. "read_2d_ff"
  // SamplerMode 17 and 25 of the 1D and 1D-array float blocks hold reads of
  // their own, with this stem.
  std::string linear_clamp_stem = {};
  // 3D and array integer-result blocks: unnormalized clamp_mirrored_repeat is
  // reported before a linear filter.
  bool mirrored_first = false;
};

// The blocks must cover the table without gaps: each start is the previous one plus 256, or plus 1
// after a `single`. In the plain table, 512 is a single slot, so the next block starts at 513, and
// the last slot is 1026. A gap would make expected_at() report a slot that lies in no block; in an
// overlap, the earlier entry would win.
const std::vector<BlockSpec>& layout(Layout layout) {
  static const std::vector<BlockSpec> plain = {
      {0, Kind::floats, "read4_2d_ff"},       {256, Kind::floats, "read4_3d_ff"},
      {512, Kind::single, "write4_2d_fi"},    {513, Kind::floats, "read_array_2d_ff"},
      {769, Kind::single, "write_array_2d_fi"}, {770, Kind::floats, "read8_2d_ff"},
      {1026, Kind::single, "write8_2d_fi"},
  };
  // Two stems appear twice: the blocks at 0 and 1792 serve 1D images and 1D arrays, but hold the
  // 2D functions except in modes 17 and 25, while 512 and 2304 hold the 2D functions throughout.
  static const std::vector<BlockSpec> transposed = {
      {0, Kind::floats, "read_2d_ff", "read_1d_ff"},
      {256, Kind::int_coord, "read_2d_fi"},
      {512, Kind::floats, "read_2d_ff"},
      {768, Kind::floats, "read4_2d_ff"},
      {1024, Kind::int_coord, "read_3d_fi"},
      {1280, Kind::floats, "read_3d_ff"},
      {1536, Kind::floats, "read4_3d_ff"},
      {1792, Kind::floats, "read_2d_arr_ff", "read_1d_arr_ff"},
      {2048, Kind::int_coord, "read_2d_arr_fi"},
      {2304, Kind::floats, "read_2d_arr_ff"},
      {2560, Kind::single, "write_2d_fi"},
      {2561, Kind::single, "write4_2d_fi"},
      {2562, Kind::single, "write_3d_fi"},
      {2563, Kind::floats, "read_array_2d_ff"},
      {2819, Kind::single, "write_array_2d_fi"},
      {2820, Kind::int_coord, "read_2d_ii"},
      {3076, Kind::int_result, "read_2d_if"},
      {3332, Kind::int_coord, "read_3d_ii"},
      {3588, Kind::int_result, "read_3d_if", "", true},
      {3844, Kind::int_coord, "read_2d_arr_ii"},
      {4100, Kind::int_result, "read_2d_arr_if", "", true},
      {4356, Kind::single, "write_2d_ii"},
      {4357, Kind::single, "write_3d_ii"},
      {4358, Kind::int_coord, "read_2d_ui"},
      {4614, Kind::int_result, "read_2d_uf"},
      {4870, Kind::int_coord, "read_3d_ui"},
      {5126, Kind::int_result, "read_3d_uf"},
      {5382, Kind::int_coord, "read_2d_arr_ui"},
      {5638, Kind::int_result, "read_2d_arr_uf"},
      {5894, Kind::single, "write_2d_ui"},
      {5895, Kind::single, "write_3d_ui"},
      {5896, Kind::single, "convert_pixel"},
      {5897, Kind::floats, "read8_2d_ff"},
      {6153, Kind::single, "write8_2d_fi"},
      {6154, Kind::single, "write8_array_2d_fi"},
  };
  return layout == Layout::transposed ? transposed : plain;
}

// Indexed by the low three bits of the mode. Values 5 to 7 have no word; stub_reason() rejects
// them before a name is built.
const char* const kAddressWords[] = {"clamp_none", "clamp", "clamp_edge", "clamp_repeat",
                                     "clamp_mirrored_repeat"};

// The stub reason for SamplerMode m of a block, or "" when m is legal.
std::string stub_reason(const BlockSpec& block, unsigned m) {
  // Bits 0-2 are the address mode, bit 3 normalized coordinates, bits 4-5 the filter and bits 6-7
  // the mip mode. For example, 27 = 16 + 8 + 3 is linear, normalized, clamp_repeat. The order of
  // the checks below is part of the expectation: a mode with several faults is named after the
  // first that matches, so 96 (mip 1, filter 2) gives the linear mip reason and not the
  // anisotropic filter one.
  const unsigned address = m & 7, normalized = (m >> 3) & 1, filter = (m >> 4) & 3, mip = m >> 6;
  static const char* const kMip[] = {"", "linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0",
                                     "anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0",
                                     "unknown_mip_mode"};
  if (mip) return kMip[mip];
  if (filter == 2) return "anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0";
  if (filter == 3) return "unknown_filter_mode";
  if (address >= 5) return "unknown_address_mode";
  const std::string repeat_unnormalized = "clamp_repeat_must_use_normalized_coords";
  const std::string mirrored_unnormalized = "clamp_mirrored_repeat_must_use_normalized_coords";
  switch (block.kind) {
    case Kind::floats:
      if (!normalized && address == 3) return repeat_unnormalized;
      if (!normalized && address == 4) return mirrored_unnormalized;
      return "";
    // The address mode is checked before normalization, and normalization before the filter: mode
    // 11 (normalized clamp_repeat) reports clamp_repeat, and mode 24 (normalized, linear) reports
    // normalized coordinates.
    case Kind::int_coord:
      if (address == 3) return "integer_coords_may_not_use_clamp_repeat";
      if (address == 4) return "integer_coords_may_not_use_clamp_mirrored_repeat";
      if (normalized) return "integer_coords_may_not_use_normalized_coords";
      if (filter == 1) return "integer_coords_must_use_nearest_filter_mode";
      return "";
    case Kind::int_result:
      // Mode 20 is unnormalized, linear, clamp_mirrored_repeat. Only the blocks at 3588 and 4100
      // set this flag; the other integer-result blocks, including the unsigned 3D and array ones,
      // fall through to the filter reason for the same mode.
      if (block.mirrored_first && m == 20) return mirrored_unnormalized;
      // Here the filter comes before the address mode, the reverse of the float blocks: mode 19
      // gives the filter reason at 3076 + 19, but the clamp_repeat reason at 512 + 19.
      if (filter == 1) return "read_imagei_and_read_imageu_must_use_nearest_filter_mode";
      if (!normalized && address == 3) return repeat_unnormalized;
      if (!normalized && address == 4) return mirrored_unnormalized;
      return "";
    case Kind::single: break;
  }
  return "";
}

struct Expected {
  std::string name;
  bool stub;
};

// What slot `slot` of a table must hold.
Expected expected_at(Variant variant, Layout which, unsigned slot) {
  // Ends the name of a real function, such as "_transposed_pikta_" and the variant name. Stub
  // names carry neither part, so stubs of different tables share names and can be told apart only
  // by address.
  const std::string suffix = std::string(which == Layout::transposed ? "_transposed" : "") +
                             "_pikta_" + std::string(pikta::host::variant_name(variant));
  for (const BlockSpec& block : layout(which)) {
    if (block.kind == Kind::single) {
      if (slot != block.start) continue;
      const std::string words = block.stem == "convert_pixel" ? "" : "_clamp_none";
      return {"__" + block.stem + words + suffix, false};
    }
    if (slot < block.start || slot >= block.start + 256) continue;
    const unsigned m = slot - block.start;
    const std::string reason = stub_reason(block, m);
    if (!reason.empty()) return {"__illegal_sampler_mode__" + reason, true};
    const bool normalized = (m >> 3) & 1, linear = ((m >> 4) & 3) == 1;
    std::string words = kAddressWords[m & 7];
    // Integer-coordinate reads have just one legal normalization and filter, so their names leave
    // both words out: slot 1026 is mode 2 of the block at 1024 and gives "__read_3d_fi_clamp_edge"
    // plus the suffix.
    if (block.kind != Kind::int_coord)
      words = std::string(normalized ? "normalized" : "unnormalized") +
              (linear ? "_linear_" : "_nearest_") + words;
    // Modes 17 and 25 are linear clamp, unnormalized and normalized. With the blocks at 0 and
    // 1792, this picks the 1D stem for slots 17, 25, 1809 and 1817.
    const bool own = !block.linear_clamp_stem.empty() && (m == 17 || m == 25);
    return {"__" + (own ? block.linear_clamp_stem : block.stem) + "_" + words + suffix, false};
  }
  // A non-fatal failure: the caller goes on with an empty name and `stub` false.
  ADD_FAILURE() << "slot " << slot << " lies in no block";
  return {};
}

// Null when the slot's pointer is not the start of a function in the library's symbol table, for
// example when it points into the middle of one.
const LibrarySymbol* function_in(const pikta_slot* table, unsigned slot) {
  return LibrarySymbols::get().function_at(reinterpret_cast<std::uintptr_t>(table[slot].any));
}

const Layout kLayouts[] = {Layout::untransposed, Layout::transposed};

std::string table_name(Variant variant, Layout which) {
  return std::string(which == Layout::transposed ? "__FunctionTableTransposed_"
                                                 : "__FunctionTable_") +
         std::string(pikta::host::variant_name(variant));
}

// ---- Exports and the shape of the library ------------------------------------------

// The bytes a table occupies.  AddressSanitizer follows every global with a
// poisoned redzone and counts it in the symbol's size: there the table ends at
// the first poisoned byte.
std::size_t table_bytes(const LibrarySymbol& table) {
#ifdef PIKTA_TEST_ADDRESS_SANITIZER
  const auto* start = reinterpret_cast<const char*>(table.address);
  // The call returns the first poisoned address, or null if the whole region is addressable; in
  // that case the symbol's own size stands.
  if (const void* poisoned = __asan_region_is_poisoned(const_cast<char*>(start), table.size))
    return static_cast<std::size_t>(static_cast<const char*>(poisoned) - start);
#endif
  return table.size;
}

// The names of the functions that `init_array` calls at load time.
std::vector<std::string> load_time_functions(const LibrarySection& init_array) {
  std::vector<std::string> names;
  const auto* entries = reinterpret_cast<const std::uintptr_t*>(init_array.address);
  for (std::size_t i = 0; i < init_array.size / sizeof(std::uintptr_t); ++i) {
    const LibrarySymbol* fn = LibrarySymbols::get().function_at(entries[i]);
    names.push_back(fn ? fn->name : "an unnamed function");
  }
  return names;
}

TEST(TableAudit, ExportsExactlyTheSixTablesAsConstantData) {
  std::set<std::string> expected;
  for (Variant v : pikta::host::kAllVariants)
    for (Layout l : kLayouts) expected.insert(table_name(v, l));

  std::set<std::string> exported;
  for (const LibrarySymbol& s : LibrarySymbols::get().exported()) {
    exported.insert(s.name);
    // A dynamic symbol of function type would be a second way into the library beside the tables.
    EXPECT_FALSE(s.function) << s.name;
    // A table of pointers needs relocation when the library is loaded, which places it in
    // .data.rel.ro: written by the loader, then read-only. A table in .data would remain writable.
    EXPECT_TRUE(s.section == ".data.rel.ro" || s.section == ".rodata") << s.name << " in "
                                                                        << s.section;
  }
  // Comparing whole sets catches a missing table as well as an extra export.
  EXPECT_EQ(exported, expected);

  for (Variant v : pikta::host::kAllVariants) {
    for (Layout l : kLayouts) {
      const auto named = LibrarySymbols::get().named(table_name(v, l));
      ASSERT_EQ(named.size(), 1u) << table_name(v, l);
      // The size pins the number of slots. The transposed layout above ends at slot 6154, so its
      // table takes 6155 pointers, or 49240 bytes on x86-64.
      EXPECT_EQ(table_bytes(*named[0]), pikta::host::table_slots(l) * sizeof(void*))
          << table_name(v, l);
    }
  }
}

// Under AddressSanitizer each object file registers its globals with the
// runtime from a constructor of the sanitizer's own; nothing else may run.
TEST(TableAudit, NothingRunsAtLoadTime) {
  for (const LibrarySection& section : LibrarySymbols::get().sections()) {
    // These sections are other places where an ELF object can hold start-up code, so their mere
    // presence fails the test.
    EXPECT_NE(section.name, ".ctors");
    EXPECT_NE(section.name, ".init");
    EXPECT_NE(section.name, ".preinit_array");
    if (section.name != ".init_array") continue;
#ifdef PIKTA_TEST_ADDRESS_SANITIZER
    for (const std::string& name : load_time_functions(section))
      EXPECT_EQ(name, "asan.module_ctor");
#else
    std::string names;
    for (const std::string& name : load_time_functions(section)) names += " " + name;
    // Without the sanitizer the section itself is the failure, whatever it contains; the names
    // only help to find the source of the constructor.
    ADD_FAILURE() << "the library has an .init_array, calling" << names;
#endif
  }
}

// ---- Every slot --------------------------------------------------------------------

class TableSlots : public ::testing::TestWithParam<Variant> {};

// Walks every slot of both tables. The symbol index keeps one name per address, so if two
// functions with different expected names were merged into one body, at least one of their slots
// would fail here. The fatal assertions come first because the later checks dereference `fn`.
TEST_P(TableSlots, EverySlotHoldsTheFunctionItsPositionNames) {
  for (Layout which : kLayouts) {
    const pikta_slot* table = pikta::host::table(GetParam(), which);
    for (unsigned slot = 0; slot < pikta::host::table_slots(which); ++slot) {
      ASSERT_NE(table[slot].any, nullptr) << table_name(GetParam(), which) << "[" << slot << "]";
      const LibrarySymbol* fn = function_in(table, slot);
      ASSERT_NE(fn, nullptr) << table_name(GetParam(), which) << "[" << slot
                             << "] is not the start of a function";
      const Expected expected = expected_at(GetParam(), which, slot);
      EXPECT_EQ(fn->name, expected.name) << table_name(GetParam(), which) << "[" << slot << "]";
      EXPECT_TRUE(fn->local) << fn->name << " must not be exported";
    }
  }
}

// Sharing only shows when tables are compared with each other, so this goes through all supported
// variants and both layouts in one map, not just the variant under test.
TEST_P(TableSlots, EachTableHasItsOwnStubs) {
  std::map<std::uintptr_t, std::string> owner;  // stub address -> table
  for (Variant v : pikta::test::variants()) {
    for (Layout which : kLayouts) {
      std::set<std::string> kinds;
      const pikta_slot* table = pikta::host::table(v, which);
      for (unsigned slot = 0; slot < pikta::host::table_slots(which); ++slot) {
        if (!expected_at(v, which, slot).stub) continue;
        const auto address = reinterpret_cast<std::uintptr_t>(table[slot].any);
        // emplace leaves an existing entry alone, so `it` names the table in which the address was
        // first seen; a different table reaching the same stub then fails the comparison.
        const auto [it, inserted] = owner.emplace(address, table_name(v, which));
        EXPECT_EQ(it->second, table_name(v, which)) << "a stub is shared between tables";
        kinds.insert(function_in(table, slot)->name);
      }
      // Float blocks can give 8 reasons: 3 for mip, 2 for filter, the unknown address mode, and
      // the 2 unnormalized repeats. The plain table has no other multi-slot blocks. The transposed
      // one adds 4 for integer coordinates and 1 for integer results, making 13.
      EXPECT_EQ(kinds.size(), which == Layout::transposed ? 13u : 8u) << table_name(v, which);
    }
  }
}

// Counts by the names actually found, not by expected_at(), as a cross-check of the layout written
// above.
TEST_P(TableSlots, CountsOfTheTransposedTable) {
  const pikta_slot* table = pikta::host::table(GetParam(), Layout::transposed);
  std::map<std::string, int> stubs;
  int legal = 0, singles = 0;
  for (unsigned slot = 0; slot < PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS; ++slot) {
    const std::string name = function_in(table, slot)->name;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    if (name.rfind("__illegal_sampler_mode__", 0) == 0)
      ++stubs[name];
    else if (name.find("_clamp_none_transposed") != std::string::npos &&
             name.rfind("__write", 0) == 0)
      ++singles;
    else if (name.rfind("__convert_pixel", 0) == 0)
      ++singles;
    else
      ++legal;
  }
  int stub_slots = 0;
  for (const auto& [name, count] : stubs) stub_slots += count;
  // 9 float blocks with 16 legal modes, 9 integer-coordinate blocks with 3 and 6 integer-result
  // blocks with 8: 144 + 27 + 48 = 219.
  EXPECT_EQ(legal, 219);
  EXPECT_EQ(singles, 11);
  // The 24 blocks hold 24 * 256 = 6144 slots, and 6144 - 219 = 5925 of them are illegal.
  EXPECT_EQ(stub_slots, 5925);
  // Each of the three nonzero mip values covers 64 modes in a block, and 24 * 64 = 1536.
  EXPECT_EQ(stubs["__illegal_sampler_mode__unknown_mip_mode"], 1536);
  EXPECT_EQ(stubs["__illegal_sampler_mode__linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0"],
            1536);
  EXPECT_EQ(
      stubs["__illegal_sampler_mode__anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0"],
      1536);
}

// The slots that the host documentation singles out.
TEST_P(TableSlots, DocumentedExamples) {
  const std::string v = "_pikta_" + std::string(pikta::host::variant_name(GetParam()));
  const pikta_slot* plain = pikta::host::table(GetParam(), Layout::untransposed);
  const pikta_slot* transposed = pikta::host::table(GetParam(), Layout::transposed);
  auto name = [](const pikta_slot* table, unsigned slot) { return function_in(table, slot)->name; };
  const std::string stub = "__illegal_sampler_mode__";

  // Slot 538 is mode 26 of the block at 512: 16 (linear) + 8 (normalized) + 2 (clamp_edge).
  EXPECT_EQ(name(transposed, 538), "__read_2d_ff_normalized_linear_clamp_edge_transposed" + v);
  EXPECT_EQ(name(transposed, 24), "__read_2d_ff_normalized_linear_clamp_none_transposed" + v);
  EXPECT_EQ(name(transposed, 25), "__read_1d_ff_normalized_linear_clamp_transposed" + v);
  EXPECT_EQ(name(transposed, 17), "__read_1d_ff_unnormalized_linear_clamp_transposed" + v);
  // Both slots are mode 16, in the blocks at 1792 and 2304, and must hold the very same function.
  // The next mode, 17, is where the two blocks part: 1809 is the 1D-array read and 2321 the
  // 2D-array one.
  EXPECT_EQ(transposed[1808].any, transposed[2320].any);
  EXPECT_EQ(name(transposed, 1808), "__read_2d_arr_ff_unnormalized_linear_clamp_none_transposed" + v);
  EXPECT_EQ(name(transposed, 1809), "__read_1d_arr_ff_unnormalized_linear_clamp_transposed" + v);
  EXPECT_EQ(name(transposed, 2321), "__read_2d_arr_ff_unnormalized_linear_clamp_transposed" + v);
  EXPECT_EQ(name(transposed, 5923), "__read8_2d_ff_normalized_linear_clamp_edge_transposed" + v);
  EXPECT_EQ(name(transposed, 1026), "__read_3d_fi_clamp_edge_transposed" + v);
  EXPECT_EQ(name(transposed, 3334), "__read_3d_ii_clamp_edge_transposed" + v);

  EXPECT_EQ(name(plain, 3), stub + "clamp_repeat_must_use_normalized_coords");
  // 13 = 8 + 5: normalized, with the first address value that has no meaning.
  EXPECT_EQ(name(plain, 13), stub + "unknown_address_mode");
  EXPECT_EQ(name(plain, 32), stub + "anisotropic_filtering_is_not_a_feature_of_OpenCL_1_0");
  EXPECT_EQ(name(plain, 48), stub + "unknown_filter_mode");
  EXPECT_EQ(name(plain, 64), stub + "linear_mip_filtering_is_not_a_feature_of_OpenCL_1_0");
  EXPECT_EQ(name(plain, 128), stub + "anisotropic_mip_filtering_is_not_a_feature_of_OpenCL_1_0");
  EXPECT_EQ(name(plain, 192), stub + "unknown_mip_mode");
  EXPECT_EQ(name(plain, 530), "__read_array_2d_ff_unnormalized_linear_clamp" + v);

  EXPECT_EQ(name(transposed, 256 + 11), stub + "integer_coords_may_not_use_clamp_repeat");
  EXPECT_EQ(name(transposed, 256 + 8), stub + "integer_coords_may_not_use_normalized_coords");
  EXPECT_EQ(name(transposed, 256 + 24), stub + "integer_coords_may_not_use_normalized_coords");
  EXPECT_EQ(name(transposed, 256 + 16), stub + "integer_coords_must_use_nearest_filter_mode");
  EXPECT_EQ(name(transposed, 3076 + 3), stub + "clamp_repeat_must_use_normalized_coords");
  // All four modes are linear. 19 and 20 would also be illegal for their address mode, which shows
  // that the filter reason wins in this block.
  for (unsigned m : {16u, 19u, 20u, 27u})
    EXPECT_EQ(name(transposed, 3076 + m),
              stub + "read_imagei_and_read_imageu_must_use_nearest_filter_mode");
  // Mode 20 of the blocks at 3588 and 4100, where the mirrored reason wins over the filter one.
  EXPECT_EQ(name(transposed, 3608), stub + "clamp_mirrored_repeat_must_use_normalized_coords");
  EXPECT_EQ(name(transposed, 4120), stub + "clamp_mirrored_repeat_must_use_normalized_coords");
  EXPECT_EQ(name(transposed, 512 + 19), stub + "clamp_repeat_must_use_normalized_coords");
  EXPECT_EQ(name(transposed, 512 + 20), stub + "clamp_mirrored_repeat_must_use_normalized_coords");
}

// The two functions of each variant that are in no table exist under their
// names.
TEST_P(TableSlots, FunctionsInNoTableExist) {
  const std::string v = "_pikta_" + std::string(pikta::host::variant_name(GetParam()));
  for (const std::string& name : {"__write8_array_2d_fi_clamp_none" + v,
                                  "__read_2d_ff_unnormalized_linear_clamp_edge" + v}) {
    const auto found = LibrarySymbols::get().named(name);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_TRUE(found[0]->function && found[0]->local) << name;
  }
}

// Every distinct stub of every table stops the process with SIGILL.
TEST_P(TableSlots, EveryStubTraps) {
  // The threadsafe style starts the test program afresh for each death test and runs this test
  // again up to the statement, instead of continuing in a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (Layout which : kLayouts) {
    const pikta_slot* table = pikta::host::table(GetParam(), which);
    std::set<std::uintptr_t> seen;
    for (unsigned slot = 0; slot < pikta::host::table_slots(which); ++slot) {
      if (!expected_at(GetParam(), which, slot).stub) continue;
      // Slots of a table with the same reason share a stub. Skipping addresses already seen leaves
      // 13 death tests for the transposed table instead of 5925.
      if (!seen.insert(reinterpret_cast<std::uintptr_t>(table[slot].any)).second) continue;
      void (*stub)(void) = table[slot].any;
      // On Linux, the invalid-opcode exception that ud2 raises reaches the process as SIGILL. The
      // empty pattern accepts any output on stderr.
      EXPECT_EXIT(stub(), ::testing::KilledBySignal(SIGILL), "")
          << table_name(GetParam(), which) << "[" << slot << "]";
    }
  }
}

// ---- No slot traps at entry ---------------------------------------------------------

// Whether the function at `address` begins with ud2 (0F 0B), the one
// instruction of an illegal-sampler stub.
bool traps_at_entry(std::uintptr_t address) {
  unsigned char first[2];
  std::memcpy(first, reinterpret_cast<const void*>(address), sizeof first);
  return first[0] == 0x0F && first[1] == 0x0B;
}

// Every slot of a legal SamplerMode, and every single slot, holds a function
// that does some work before anything could trap: no slot is left to a stub
// or to a function that stops the process at once.
TEST_P(TableSlots, NoFunctionSlotTrapsAtEntry) {
  for (Layout which : kLayouts) {
    const pikta_slot* table = pikta::host::table(GetParam(), which);
    for (unsigned slot = 0; slot < pikta::host::table_slots(which); ++slot) {
      if (expected_at(GetParam(), which, slot).stub) continue;
      const LibrarySymbol* fn = function_in(table, slot);
      EXPECT_FALSE(traps_at_entry(fn->address))
          << table_name(GetParam(), which) << "[" << slot << "]: " << fn->name;
    }
  }
}

// Creates instances only for variants this processor supports. The export and load-time tests
// above are not parameterized and look at the library as a whole, so the tables of skipped
// variants are still checked for name, section and size.
INSTANTIATE_TEST_SUITE_P(Variants, TableSlots, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
