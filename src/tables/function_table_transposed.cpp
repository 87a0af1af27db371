// FunctionTableTransposed of one variant: the batched operations of the
// transposed layout and every single-pixel operation.
#define PIKTA_DEFINING_TABLES
#include "tables/table_builder.h"

namespace pikta::PIKTA_NS::tables {
namespace {

// Sixteen SamplerModes are legal here: 0 to 2 and 8 to 12 with nearest filtering, and the same
// values plus 16 with linear.
constexpr BlockKind kFloat = BlockKind::float_result;
// Only the eight nearest values are legal, so SamplerMode 16 holds a function in a kFloat block
// but a stub here.
constexpr BlockKind kIntResult = BlockKind::integer_result;
// Only SamplerModes 0, 1 and 2 are legal; the other 253 slots of such a block hold stubs.
constexpr BlockKind kIntCoord = BlockKind::integer_coord;

// A fourth member overrides the third for the modes it has: in the 1D block SamplerModes 17 and 25
// come from read_1d_ff, while 16 comes from read_2d_ff. A trailing true changes one slot:
// SamplerMode 20, unnormalized clamp_mirrored_repeat with a linear filter, then reports the
// address mode instead of the filter.
constexpr Block kBlocks[] = {
    // 1D images read through the 2D functions, except the linear clamp reads.
    {PIKTA_FTT_READ_1D_FF, kFloat, Family::read_2d_ff, Family::read_1d_ff},
    {PIKTA_FTT_READ_2D_FI, kIntCoord, Family::read_2d_fi},
    {PIKTA_FTT_READ_2D_FF, kFloat, Family::read_2d_ff},
    {PIKTA_FTT_READ4_2D, kFloat, Family::read4_2d_t},
    {PIKTA_FTT_READ_3D_FI, kIntCoord, Family::read_3d_fi},
    {PIKTA_FTT_READ_3D_FF, kFloat, Family::read_3d_ff},
    {PIKTA_FTT_READ4_3D, kFloat, Family::read4_3d_t},
    // 1D-array images likewise through the 2D-array functions.
    {PIKTA_FTT_READ_1D_ARR_FF, kFloat, Family::read_2d_arr_ff, Family::read_1d_arr_ff},
    {PIKTA_FTT_READ_2D_ARR_FI, kIntCoord, Family::read_2d_arr_fi},
    {PIKTA_FTT_READ_2D_ARR_FF, kFloat, Family::read_2d_arr_ff},
    {PIKTA_FTT_READ_ARRAY_2D, kFloat, Family::read_array_t},
    {PIKTA_FTT_READ_2D_II, kIntCoord, Family::read_2d_ii},
    {PIKTA_FTT_READ_2D_IF, kIntResult, Family::read_2d_if},
    {PIKTA_FTT_READ_3D_II, kIntCoord, Family::read_3d_ii},
    {PIKTA_FTT_READ_3D_IF, kIntResult, Family::read_3d_if, Family::none, true},
    {PIKTA_FTT_READ_2D_ARR_II, kIntCoord, Family::read_2d_arr_ii},
    {PIKTA_FTT_READ_2D_ARR_IF, kIntResult, Family::read_2d_arr_if, Family::none, true},
    {PIKTA_FTT_READ_2D_UI, kIntCoord, Family::read_2d_ui},
    {PIKTA_FTT_READ_2D_UF, kIntResult, Family::read_2d_uf},
    {PIKTA_FTT_READ_3D_UI, kIntCoord, Family::read_3d_ui},
    {PIKTA_FTT_READ_3D_UF, kIntResult, Family::read_3d_uf},
    {PIKTA_FTT_READ_2D_ARR_UI, kIntCoord, Family::read_2d_arr_ui},
    {PIKTA_FTT_READ_2D_ARR_UF, kIntResult, Family::read_2d_arr_uf},
    {PIKTA_FTT_READ8_2D, kFloat, Family::read8_2d_t},
};

// build_table asks each of these families for SamplerMode 0, so a family listed here needs a
// function under that value, as even convert_pixel has.
constexpr Single kSingles[] = {
    {PIKTA_FTT_WRITE_2D_FI, Family::write_2d_f},
    {PIKTA_FTT_WRITE4_2D, Family::write4_t},
    {PIKTA_FTT_WRITE_3D_FI, Family::write_3d_f},
    {PIKTA_FTT_WRITE_ARRAY_2D, Family::write_array_t},
    {PIKTA_FTT_WRITE_2D_II, Family::write_2d_i},
    {PIKTA_FTT_WRITE_3D_II, Family::write_3d_i},
    {PIKTA_FTT_WRITE_2D_UI, Family::write_2d_u},
    {PIKTA_FTT_WRITE_3D_UI, Family::write_3d_u},
    {PIKTA_FTT_CONVERT_PIXEL, Family::convert_pixel},
    {PIKTA_FTT_WRITE8_2D, Family::write8_t},
    {PIKTA_FTT_WRITE8_ARRAY_2D, Family::write8_array_t},
};

}  // namespace

using FunctionTableTransposed = std::array<pikta_slot, PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS>;

[[gnu::visibility("default")]] extern const FunctionTableTransposed function_table_transposed
    __asm__("__FunctionTableTransposed_" PIKTA_STR(PIKTA_VARIANT));

// The 24 blocks of 256 slots and the 11 singles come to 6155, which the slot count must equal: a
// gap or an overlap stops the build.
constinit const FunctionTableTransposed function_table_transposed =
    build_table<PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS>(kBlocks, kSingles);

}  // namespace pikta::PIKTA_NS::tables
