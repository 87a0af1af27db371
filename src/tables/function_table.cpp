// FunctionTable of one variant: the batched operations of the untransposed
// layout.
#define PIKTA_DEFINING_TABLES
#include "tables/table_builder.h"

namespace pikta::PIKTA_NS::tables {
namespace {

// Each block carries its own start, so the order here is free. These four blocks of 256 slots and
// the three singles must fill the table exactly, 1027 slots.
constexpr Block kBlocks[] = {
    {PIKTA_FT_READ4_2D, BlockKind::float_result, Family::read4_2d},
    {PIKTA_FT_READ4_3D, BlockKind::float_result, Family::read4_3d},
    {PIKTA_FT_READ_ARRAY_2D, BlockKind::float_result, Family::read_array},
    {PIKTA_FT_READ8_2D, BlockKind::float_result, Family::read8_2d},
};

constexpr Single kSingles[] = {
    {PIKTA_FT_WRITE4_2D, Family::write4},
    {PIKTA_FT_WRITE_ARRAY_2D, Family::write_array},
    {PIKTA_FT_WRITE8_2D, Family::write8},
};

}  // namespace

using FunctionTable = std::array<pikta_slot, PIKTA_FUNCTION_TABLE_SLOTS>;

// A namespace-scope const is file-local by default, so this extern declaration must precede the
// definition to export it under the variant's symbol.
[[gnu::visibility("default")]] extern const FunctionTable function_table __asm__(
    "__FunctionTable_" PIKTA_STR(PIKTA_VARIANT));

// constinit forces build_table to run at compile time, so a contradictory description stops the
// build.
constinit const FunctionTable function_table =
    build_table<PIKTA_FUNCTION_TABLE_SLOTS>(kBlocks, kSingles);

}  // namespace pikta::PIKTA_NS::tables
