/*
 * pikta — image access for the `pikta` pixel format (four signed normalized
 * bytes R, G, B, A) on an OpenCL CPU device.
 *
 * The library exports six constant tables of function pointers and nothing
 * else.  A host fills an ImageDescriptor and the two constant blocks it points
 * to, picks the pair of tables built for its processor and calls
 *
 *     slot = block start + SamplerMode        (sampled reads)
 *     slot = single slot                      (writes, convert_pixel, ...)
 *
 * This header is valid C (C11) and C++ for clang and gcc.  A caller of an
 * AVX10 entry must itself be compiled with -mavx, and a caller of an SSE entry
 * without it, because how vectors of eight or sixteen floats travel depends on
 * the caller's instruction set.  Under gcc the header leaves out the slot types
 * whose vectors gcc cannot pass as clang does (see "Slot signatures");
 * PIKTA_HAS_READ4_SLOTS and PIKTA_HAS_FLOAT8_SLOTS say what it declares.
 */
#ifndef PIKTA_PIKTA_H
#define PIKTA_PIKTA_H

#include <stddef.h>
#include <stdint.h>
#include <emmintrin.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
#define PIKTA_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#define PIKTA_ALIGNAS(n) alignas(n)
#define PIKTA_ALIGNOF(t) alignof(t)
#else
#define PIKTA_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#define PIKTA_ALIGNAS(n) _Alignas(n)
#define PIKTA_ALIGNOF(t) _Alignof(t)
#endif

/* ---- Image descriptor ---------------------------------------------------- */

/* The host's record of one image.  The library only reads it. */
typedef struct ImageDescriptor {
  PIKTA_ALIGNAS(16) int32_t max_coord[4]; /* width-1, height-1, depth-1 or layers-1; lane 3 unused */
  PIKTA_ALIGNAS(16) float size[4];        /* width, height, depth or layer count, as floats */
  int64_t row_pitch;                 /* bytes between rows (0 <= pitch < 2^32) */
  int64_t slice_pitch;               /* bytes between slices or layers */
  void *data;                        /* first byte of pixel (0, 0, 0) */
  const void *read_constants;        /* points into the ReadConstants block */
  const void *write_constants;       /* points into the WriteConstants block */
} ImageDescriptor;


PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, max_coord) == 0, "max_coord offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, size) == 16, "size offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, row_pitch) == 32, "row_pitch offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, slice_pitch) == 40, "slice_pitch offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, data) == 48, "data offset");
#if defined(__x86_64__)
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, read_constants) == 56, "read_constants offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, write_constants) == 64, "write_constants offset");
#elif defined(__i386__)
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, read_constants) == 52, "read_constants offset");
PIKTA_STATIC_ASSERT(offsetof(ImageDescriptor, write_constants) == 56, "write_constants offset");
#else
#error "pikta supports x86-64 and 32-bit x86 only"
#endif
PIKTA_STATIC_ASSERT(PIKTA_ALIGNOF(ImageDescriptor) == 16, "descriptor alignment");

/* ---- Constant blocks ----------------------------------------------------- */

/* Byte offsets of the 16-byte entries around `read_constants`, with the value
 * the host stores in every lane.  A block must cover at least the bytes from
 * PIKTA_READ_CONSTANTS_FIRST to PIKTA_READ_CONSTANTS_END - 1 around the
 * pointer, which is 16-byte aligned. */
enum {
  PIKTA_RC_SNORM_SCALE = -128,    /* 4 floats, the float nearest to 1/127 */
  PIKTA_RC_HALF_TEXEL = 48,       /* 4 floats 0.5 */
  PIKTA_RC_SNORM_MIN = 64,        /* 4 floats -1.0 */
  PIKTA_RC_FLOAT_ONE = 96,        /* 4 floats 1.0 */
  PIKTA_RC_ROUND_LIMIT = 112,     /* 4 floats 2^23 */
  PIKTA_RC_LANE_INDEX = 192,      /* 4 int32 0, 1, 2, 3 */
  PIKTA_RC_SNORM_BYTE_MIN = 224,  /* 16 int8 -127 */
  PIKTA_RC_INDEX_STEP = 256,      /* 4 floats 4.0 */
  PIKTA_READ_CONSTANTS_FIRST = -128,
  PIKTA_READ_CONSTANTS_END = 272
};

/* Byte offsets of the entries around `write_constants`. */
enum {
  PIKTA_WC_WRITE_SCALE = -128,    /* 4 floats 127.0 */
  PIKTA_WC_WRITE_MAX = -32,       /* 4 floats 1.0 */
  PIKTA_WC_WRITE_MIN = -16,       /* 4 floats -1.0 */
  PIKTA_WC_BYTE_MASK = 48,        /* 4 int32 0xFF */
  PIKTA_WC_ABS_MASK = 160,        /* 4 int32 0x7FFFFFFF */
  PIKTA_WRITE_CONSTANTS_FIRST = -128,
  PIKTA_WRITE_CONSTANTS_END = 176
};

#define PIKTA_SNORM_SCALE (1.0f / 127.0f)
#define PIKTA_HALF_TEXEL 0.5f
#define PIKTA_SNORM_MIN (-1.0f)
#define PIKTA_FLOAT_ONE 1.0f
#define PIKTA_ROUND_LIMIT 8388608.0f
#define PIKTA_SNORM_BYTE_MIN (-127)
#define PIKTA_INDEX_STEP 4.0f
#define PIKTA_WRITE_SCALE 127.0f
#define PIKTA_WRITE_MAX 1.0f
#define PIKTA_WRITE_MIN (-1.0f)
#define PIKTA_BYTE_MASK 0xFFu
#define PIKTA_ABS_MASK 0x7FFFFFFFu

/* ---- SamplerMode --------------------------------------------------------- */

/* SamplerMode = address mode + normalized + filter + mip mode. */
enum {
  PIKTA_ADDRESS_CLAMP_NONE = 0,
  PIKTA_ADDRESS_CLAMP = 1,
  PIKTA_ADDRESS_CLAMP_EDGE = 2,
  PIKTA_ADDRESS_CLAMP_REPEAT = 3,
  PIKTA_ADDRESS_CLAMP_MIRRORED_REPEAT = 4,
  PIKTA_ADDRESS_MASK = 7,
  PIKTA_NORMALIZED_COORDS = 8,
  PIKTA_FILTER_NEAREST = 0,
  PIKTA_FILTER_LINEAR = 16,
  PIKTA_FILTER_MASK = 48,
  PIKTA_MIP_NONE = 0,
  PIKTA_MIP_MASK = 192,
  PIKTA_SAMPLER_BLOCK_SLOTS = 256
};

/* ---- Table layout ---------------------------------------------------------- */

enum {
  PIKTA_FUNCTION_TABLE_SLOTS = 1027,
  PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS = 6155
};

/* FunctionTable: untransposed batched operations. */
enum {
  PIKTA_FT_READ4_2D = 0,          /* block: four-pixel read, 2D, ff */
  PIKTA_FT_READ4_3D = 256,        /* block: four-pixel read, 3D, ff */
  PIKTA_FT_WRITE4_2D = 512,       /* four-pixel write */
  PIKTA_FT_READ_ARRAY_2D = 513,   /* block: run read */
  PIKTA_FT_WRITE_ARRAY_2D = 769,  /* run write */
  PIKTA_FT_READ8_2D = 770,        /* block: eight-pixel read */
  PIKTA_FT_WRITE8_2D = 1026       /* eight-pixel write */
};

/* FunctionTableTransposed: transposed batched operations and every single-pixel
 * operation.  READ_1D_FF and READ_1D_ARR_FF hold the 2D (2D-array) reads except
 * at the linear clamp SamplerModes, which have 1D functions of their own. */
enum {
  PIKTA_FTT_READ_1D_FF = 0,
  PIKTA_FTT_READ_2D_FI = 256,       /* 1D and 2D */
  PIKTA_FTT_READ_2D_FF = 512,
  PIKTA_FTT_READ4_2D = 768,
  PIKTA_FTT_READ_3D_FI = 1024,
  PIKTA_FTT_READ_3D_FF = 1280,
  PIKTA_FTT_READ4_3D = 1536,
  PIKTA_FTT_READ_1D_ARR_FF = 1792,
  PIKTA_FTT_READ_2D_ARR_FI = 2048,  /* 1D-array and 2D-array */
  PIKTA_FTT_READ_2D_ARR_FF = 2304,
  PIKTA_FTT_WRITE_2D_FI = 2560,     /* 1D and 2D */
  PIKTA_FTT_WRITE4_2D = 2561,
  PIKTA_FTT_WRITE_3D_FI = 2562,     /* 3D, 1D-array and 2D-array */
  PIKTA_FTT_READ_ARRAY_2D = 2563,
  PIKTA_FTT_WRITE_ARRAY_2D = 2819,
  PIKTA_FTT_READ_2D_II = 2820,
  PIKTA_FTT_READ_2D_IF = 3076,
  PIKTA_FTT_READ_3D_II = 3332,
  PIKTA_FTT_READ_3D_IF = 3588,
  PIKTA_FTT_READ_2D_ARR_II = 3844,
  PIKTA_FTT_READ_2D_ARR_IF = 4100,
  PIKTA_FTT_WRITE_2D_II = 4356,
  PIKTA_FTT_WRITE_3D_II = 4357,
  PIKTA_FTT_READ_2D_UI = 4358,
  PIKTA_FTT_READ_2D_UF = 4614,
  PIKTA_FTT_READ_3D_UI = 4870,
  PIKTA_FTT_READ_3D_UF = 5126,
  PIKTA_FTT_READ_2D_ARR_UI = 5382,
  PIKTA_FTT_READ_2D_ARR_UF = 5638,
  PIKTA_FTT_WRITE_2D_UI = 5894,
  PIKTA_FTT_WRITE_3D_UI = 5895,
  PIKTA_FTT_CONVERT_PIXEL = 5896,
  PIKTA_FTT_READ8_2D = 5897,
  PIKTA_FTT_WRITE8_2D = 6153,
  PIKTA_FTT_WRITE8_ARRAY_2D = 6154
};

/* ---- Slot signatures ------------------------------------------------------- */

#if defined(__clang__)
typedef float pikta_float8 __attribute__((ext_vector_type(8)));
typedef float pikta_float16 __attribute__((ext_vector_type(16)));
#define PIKTA_HAS_READ4_SLOTS 1
#define PIKTA_HAS_FLOAT8_SLOTS 1
#elif defined(__GNUC__)
/* The same 32-byte vector of floats, passed as clang passes it except in 32-bit SSE code. */
typedef float pikta_float8 __attribute__((vector_size(32)));
/* Only clang returns sixteen floats in registers, so gcc gets no four-pixel read types. */
#define PIKTA_HAS_READ4_SLOTS 0
#if defined(__x86_64__) || defined(__AVX__)
#define PIKTA_HAS_FLOAT8_SLOTS 1
#else
/* 32-bit SSE code: gcc passes eight floats on the stack, clang as two 16-byte halves. */
#define PIKTA_HAS_FLOAT8_SLOTS 0
#endif
#else
#error "pikta.h needs clang or gcc"
#endif

/* The 32 floats of an eight-pixel read.  As a 128-byte aggregate it comes
 * back through the hidden result pointer on every build and architecture
 * (removed from the stack by the callee on 32-bit x86). */
typedef struct pikta_float32 {
  PIKTA_ALIGNAS(32) float v[32];
} pikta_float32;

/* Single reads: the letters are result type, then coordinate type. */
typedef __m128 pikta_read_ff_fn(const ImageDescriptor *desc, __m128 coord);
typedef __m128i pikta_read_if_fn(const ImageDescriptor *desc, __m128 coord);  /* if, uf */
typedef __m128 pikta_read_fi_fn(const ImageDescriptor *desc, __m128i coord);
typedef __m128i pikta_read_ii_fn(const ImageDescriptor *desc, __m128i coord); /* ii, ui */

/* Single writes. */
typedef void pikta_write_f_fn(const ImageDescriptor *desc, __m128 color, __m128i coord);
typedef void pikta_write_i_fn(const ImageDescriptor *desc, __m128i color, __m128i coord); /* ii, ui */

/* Four- and eight-pixel writes of one row segment. */
typedef void pikta_write4_fn(const ImageDescriptor *desc, __m128 v0, __m128 v1, __m128 v2,
                             __m128 v3, __m128i coord);
#if PIKTA_HAS_FLOAT8_SLOTS
typedef void pikta_write8_fn(pikta_float8 v0, pikta_float8 v1, pikta_float8 v2, pikta_float8 v3,
                             const ImageDescriptor *desc, __m128i coord);
#endif

/* Run writes: pixels x .. x + count - 1 of row y; return 1. */
typedef int pikta_write_array_fn(const ImageDescriptor *desc, intptr_t x, intptr_t y,
                                 uintptr_t count, const float *src);
typedef int pikta_write_array_transposed_fn(const ImageDescriptor *desc, intptr_t x, intptr_t y,
                                            uintptr_t count, const float *src_r,
                                            const float *src_g, const float *src_b,
                                            const float *src_a);
typedef int pikta_write8_array_fn(void);

typedef void pikta_convert_pixel_fn(const float *color, void *dst, const void *write_constants);

/* Batched reads. */
#if PIKTA_HAS_READ4_SLOTS
typedef pikta_float16 pikta_read4_2d_fn(const ImageDescriptor *desc, __m128 x, __m128 y);
typedef pikta_float16 pikta_read4_3d_fn(const ImageDescriptor *desc, __m128 x, __m128 y,
                                        __m128 z);
#endif
#if PIKTA_HAS_FLOAT8_SLOTS
typedef pikta_float32 pikta_read8_2d_fn(const ImageDescriptor *desc, pikta_float8 x,
                                        pikta_float8 y);
#endif
typedef int pikta_read_array_fn(const ImageDescriptor *desc, int32_t start, uintptr_t count,
                                float *out, __m128 origin, __m128 step);
typedef int pikta_read_array_transposed_fn(const ImageDescriptor *desc, int32_t start,
                                           uintptr_t count, float *out_r, float *out_g,
                                           float *out_b, float *out_a, __m128 origin,
                                           __m128 step);

/* One table slot.  Every member is a plain function address; which member a
 * slot holds follows from its position in the table.  Members this compiler
 * cannot call as the library expects are left out; `any` holds every slot. */
typedef union pikta_slot {
  void (*any)(void);
  pikta_read_ff_fn *read_ff;
  pikta_read_if_fn *read_if;
  pikta_read_fi_fn *read_fi;
  pikta_read_ii_fn *read_ii;
  pikta_write_f_fn *write_f;
  pikta_write_i_fn *write_i;
  pikta_write4_fn *write4;
#if PIKTA_HAS_FLOAT8_SLOTS
  pikta_write8_fn *write8;
#endif
  pikta_write_array_fn *write_array;
  pikta_write_array_transposed_fn *write_array_transposed;
  pikta_write8_array_fn *write8_array;
  pikta_convert_pixel_fn *convert_pixel;
#if PIKTA_HAS_READ4_SLOTS
  pikta_read4_2d_fn *read4_2d;
  pikta_read4_3d_fn *read4_3d;
#endif
#if PIKTA_HAS_FLOAT8_SLOTS
  pikta_read8_2d_fn *read8_2d;
#endif
  pikta_read_array_fn *read_array;
  pikta_read_array_transposed_fn *read_array_transposed;
} pikta_slot;

PIKTA_STATIC_ASSERT(sizeof(pikta_slot) == sizeof(void *), "a slot is one address");

/* ---- The exported tables ----------------------------------------------------- */

#ifndef PIKTA_DEFINING_TABLES
extern const pikta_slot __FunctionTable_SSE3[PIKTA_FUNCTION_TABLE_SLOTS];
extern const pikta_slot __FunctionTable_SSE41[PIKTA_FUNCTION_TABLE_SLOTS];
extern const pikta_slot __FunctionTable_AVX10[PIKTA_FUNCTION_TABLE_SLOTS];
extern const pikta_slot __FunctionTableTransposed_SSE3[PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS];
extern const pikta_slot __FunctionTableTransposed_SSE41[PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS];
extern const pikta_slot __FunctionTableTransposed_AVX10[PIKTA_FUNCTION_TABLE_TRANSPOSED_SLOTS];
#endif

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* PIKTA_PIKTA_H */
