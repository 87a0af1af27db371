// The legal SamplerMode values of each block kind, with the words that the
// name of the function serving it carries.  X(mode, words, ...) is expanded
// once per legal value; the trailing arguments are passed through unchanged.
//
// These lists only name functions.  Which slot holds what is decided by the
// SamplerMode rules in sampler_rules.h, which check these lists at compile
// time.
#pragma once

// Float coordinates with nearest filtering: legal in every float-coordinate
// block, float or integer result.
#define PIKTA_NEAREST_SAMPLERS(X, ...) \
  PIKTA_NEAREST_LOOP_SAMPLERS(X, __VA_ARGS__) PIKTA_NEAREST_CLAMP_SAMPLERS(X, __VA_ARGS__)

// Apart because their run reads compute their groups in place.
#define PIKTA_NEAREST_CLAMP_SAMPLERS(X, ...)   \
  X(1, unnormalized_nearest_clamp, __VA_ARGS__) \
  X(9, normalized_nearest_clamp, __VA_ARGS__)

#define PIKTA_NEAREST_LOOP_SAMPLERS(X, ...)                     \
  X(0, unnormalized_nearest_clamp_none, __VA_ARGS__)            \
  X(2, unnormalized_nearest_clamp_edge, __VA_ARGS__)            \
  X(8, normalized_nearest_clamp_none, __VA_ARGS__)              \
  X(10, normalized_nearest_clamp_edge, __VA_ARGS__)             \
  X(11, normalized_nearest_clamp_repeat, __VA_ARGS__)           \
  X(12, normalized_nearest_clamp_mirrored_repeat, __VA_ARGS__)

// Float coordinates with linear filtering: float results only.  The
// unnormalized linear clamp sampler stands apart because its run reads have a
// family of their own.
#define PIKTA_LINEAR_SAMPLERS(X, ...) \
  PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER(X, __VA_ARGS__) PIKTA_OTHER_LINEAR_SAMPLERS(X, __VA_ARGS__)

#define PIKTA_UNNORMALIZED_LINEAR_CLAMP_SAMPLER(X, ...) \
  X(17, unnormalized_linear_clamp, __VA_ARGS__)

#define PIKTA_OTHER_LINEAR_SAMPLERS(X, ...)                 \
  PIKTA_UNNORMALIZED_LINEAR_CLAMP_EDGE_SAMPLER(X, __VA_ARGS__) \
  PIKTA_LINEAR_LOOP_SAMPLERS(X, __VA_ARGS__)

// Apart because its run reads have runs of their own.
#define PIKTA_UNNORMALIZED_LINEAR_CLAMP_EDGE_SAMPLER(X, ...) \
  X(18, unnormalized_linear_clamp_edge, __VA_ARGS__)

#define PIKTA_LINEAR_LOOP_SAMPLERS(X, ...)                      \
  X(16, unnormalized_linear_clamp_none, __VA_ARGS__)            \
  X(24, normalized_linear_clamp_none, __VA_ARGS__)              \
  X(25, normalized_linear_clamp, __VA_ARGS__)                   \
  X(26, normalized_linear_clamp_edge, __VA_ARGS__)              \
  X(27, normalized_linear_clamp_repeat, __VA_ARGS__)            \
  X(28, normalized_linear_clamp_mirrored_repeat, __VA_ARGS__)

// The samplers whose run reads compute every group by their read4.
#define PIKTA_RUN_LOOP_SAMPLERS(X, ...) \
  PIKTA_NEAREST_LOOP_SAMPLERS(X, __VA_ARGS__) PIKTA_LINEAR_LOOP_SAMPLERS(X, __VA_ARGS__)

// Every sampler of a float block (float coordinates, float result).
#define PIKTA_FLOAT_SAMPLERS(X, ...) \
  PIKTA_NEAREST_SAMPLERS(X, __VA_ARGS__) PIKTA_LINEAR_SAMPLERS(X, __VA_ARGS__)

// The linear clamp samplers: the 1D and 1D-array reads of their own.
#define PIKTA_LINEAR_CLAMP_SAMPLERS(X, ...)      \
  X(17, unnormalized_linear_clamp, __VA_ARGS__)  \
  X(25, normalized_linear_clamp, __VA_ARGS__)

// Integer coordinates: only the address word.
#define PIKTA_INTEGER_COORD_SAMPLERS(X, ...) \
  X(0, clamp_none, __VA_ARGS__)              \
  X(1, clamp, __VA_ARGS__)                   \
  X(2, clamp_edge, __VA_ARGS__)

// Writes always carry clamp_none.
#define PIKTA_WRITE_SAMPLER(X, ...) X(0, clamp_none, __VA_ARGS__)

// convert_pixel carries no sampler words at all.
#define PIKTA_NO_SAMPLER(X, ...) X(0, , __VA_ARGS__)
