// Every function that a table slot can hold, declared once per variant.
//
// A function's symbol is the system's name for it, for example
// __read_2d_ff_normalized_linear_clamp_edge_transposed_pikta_AVX10: two
// underscores, the stem (operation, dimension, type letters), the sampler
// words, the layout, the format tag and the variant.  The entries have C
// linkage and hidden visibility, so inside the library they keep that name and
// the host reaches them only through the tables.
#pragma once

#include <pikta/pikta.h>

#include "simd/variant.h"
#include "tables/samplers.h"

// The symbol of one entry of the current variant.
#define PIKTA_ENTRY_NAME(stem, words, layout) \
  PIKTA_CAT(__##stem##words##layout##_pikta_, PIKTA_VARIANT)

// The one untransposed single read that has no slot: the unnormalized linear
// clamp_edge run read of the untransposed layout calls it.
#define PIKTA_EDGE_COPY_SAMPLER(X, ...) X(18, unnormalized_linear_clamp_edge, __VA_ARGS__)

// Every family of entries: F(id, stem, layout, samplers, function type, slot member).
// A family is one operation on one image kind with one pair of type letters in
// one layout; `samplers` lists the SamplerModes it has a function for.
#define PIKTA_FAMILIES(F)                                                                        \
  /* untransposed batched operations */                                                          \
  F(read4_2d, read4_2d_ff_, , PIKTA_FLOAT_SAMPLERS, pikta_read4_2d_fn, read4_2d)                 \
  F(read4_3d, read4_3d_ff_, , PIKTA_FLOAT_SAMPLERS, pikta_read4_3d_fn, read4_3d)                 \
  F(read8_2d, read8_2d_ff_, , PIKTA_FLOAT_SAMPLERS, pikta_read8_2d_fn, read8_2d)                 \
  F(read_array, read_array_2d_ff_, , PIKTA_FLOAT_SAMPLERS, pikta_read_array_fn, read_array)      \
  F(write4, write4_2d_fi_, , PIKTA_WRITE_SAMPLER, pikta_write4_fn, write4)                       \
  F(write8, write8_2d_fi_, , PIKTA_WRITE_SAMPLER, pikta_write8_fn, write8)                       \
  F(write_array, write_array_2d_fi_, , PIKTA_WRITE_SAMPLER, pikta_write_array_fn, write_array)   \
  /* untransposed functions in no table */                                                       \
  F(write8_array, write8_array_2d_fi_, , PIKTA_WRITE_SAMPLER, pikta_write8_array_fn,             \
    write8_array)                                                                                \
  F(read_2d_ff_edge_copy, read_2d_ff_, , PIKTA_EDGE_COPY_SAMPLER, pikta_read_ff_fn, read_ff)     \
  /* transposed batched operations */                                                            \
  F(read4_2d_t, read4_2d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read4_2d_fn, read4_2d)    \
  F(read4_3d_t, read4_3d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read4_3d_fn, read4_3d)    \
  F(read8_2d_t, read8_2d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read8_2d_fn, read8_2d)    \
  F(read_array_t, read_array_2d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS,                          \
    pikta_read_array_transposed_fn, read_array_transposed)                                      \
  F(write4_t, write4_2d_fi_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write4_fn, write4)          \
  F(write8_t, write8_2d_fi_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write8_fn, write8)          \
  F(write_array_t, write_array_2d_fi_, _transposed, PIKTA_WRITE_SAMPLER,                         \
    pikta_write_array_transposed_fn, write_array_transposed)                                    \
  F(write8_array_t, write8_array_2d_fi_, _transposed, PIKTA_WRITE_SAMPLER,                       \
    pikta_write8_array_fn, write8_array)                                                         \
  /* single writes and the pixel conversion */                                                   \
  F(write_2d_f, write_2d_fi_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_f_fn, write_f)       \
  F(write_3d_f, write_3d_fi_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_f_fn, write_f)       \
  F(write_2d_i, write_2d_ii_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_i_fn, write_i)       \
  F(write_3d_i, write_3d_ii_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_i_fn, write_i)       \
  F(write_2d_u, write_2d_ui_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_i_fn, write_i)       \
  F(write_3d_u, write_3d_ui_, _transposed, PIKTA_WRITE_SAMPLER, pikta_write_i_fn, write_i)       \
  F(convert_pixel, convert_pixel, _transposed, PIKTA_NO_SAMPLER, pikta_convert_pixel_fn,         \
    convert_pixel)                                                                               \
  /* single reads of 1D and 2D images */                                                         \
  F(read_1d_ff, read_1d_ff_, _transposed, PIKTA_LINEAR_CLAMP_SAMPLERS, pikta_read_ff_fn, read_ff) \
  F(read_2d_ff, read_2d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read_ff_fn, read_ff)       \
  F(read_2d_if, read_2d_if_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn, read_if)     \
  F(read_2d_uf, read_2d_uf_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn, read_if)     \
  F(read_2d_fi, read_2d_fi_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_fi_fn, read_fi) \
  F(read_2d_ii, read_2d_ii_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_ii_fn, read_ii) \
  F(read_2d_ui, read_2d_ui_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_ii_fn, read_ii) \
  /* single reads of 3D images */                                                                \
  F(read_3d_ff, read_3d_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read_ff_fn, read_ff)       \
  F(read_3d_if, read_3d_if_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn, read_if)     \
  F(read_3d_uf, read_3d_uf_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn, read_if)     \
  F(read_3d_fi, read_3d_fi_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_fi_fn, read_fi) \
  F(read_3d_ii, read_3d_ii_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_ii_fn, read_ii) \
  F(read_3d_ui, read_3d_ui_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS, pikta_read_ii_fn, read_ii) \
  /* single reads of 1D-array and 2D-array images */                                             \
  F(read_1d_arr_ff, read_1d_arr_ff_, _transposed, PIKTA_LINEAR_CLAMP_SAMPLERS, pikta_read_ff_fn, \
    read_ff)                                                                                     \
  F(read_2d_arr_ff, read_2d_arr_ff_, _transposed, PIKTA_FLOAT_SAMPLERS, pikta_read_ff_fn, read_ff) \
  F(read_2d_arr_if, read_2d_arr_if_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn,      \
    read_if)                                                                                     \
  F(read_2d_arr_uf, read_2d_arr_uf_, _transposed, PIKTA_NEAREST_SAMPLERS, pikta_read_if_fn,      \
    read_if)                                                                                     \
  F(read_2d_arr_fi, read_2d_arr_fi_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS,                  \
    pikta_read_fi_fn, read_fi)                                                                   \
  F(read_2d_arr_ii, read_2d_arr_ii_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS,                  \
    pikta_read_ii_fn, read_ii)                                                                   \
  F(read_2d_arr_ui, read_2d_arr_ui_, _transposed, PIKTA_INTEGER_COORD_SAMPLERS,                  \
    pikta_read_ii_fn, read_ii)

#define PIKTA_DECLARE_ENTRY_(mode, words, stem, layout, type) \
  extern "C" type PIKTA_ENTRY_NAME(stem, words, layout);
#define PIKTA_DECLARE_FAMILY_(id, stem, layout, samplers, type, member) \
  samplers(PIKTA_DECLARE_ENTRY_, stem, layout, type)

namespace pikta::PIKTA_NS {
PIKTA_FAMILIES(PIKTA_DECLARE_FAMILY_)
}  // namespace pikta::PIKTA_NS
