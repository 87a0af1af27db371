/*
 * A host that knows nothing but the public header: it fills its own constant
 * blocks and image descriptors and calls single reads, four-pixel writes and
 * eight-pixel reads and writes through the tables, printing one line of result
 * bits per call.  It is valid C and C++ and is built by clang and by gcc; the lines of
 * every gcc build must equal those of the clang build with the same
 * instruction set, which only holds if both compilers pass the arguments
 * exactly as the library expects.
 *
 * Built with -mavx it calls the AVX10 entries, otherwise the SSE3 and SSE41
 * ones.  It exits with 77 when the processor lacks the variants it calls.
 */
#include <pikta/pikta.h>

#include <stdio.h>
#include <string.h>

enum { kWidth = 10, kHeight = 2, kSkipped = 77 };

PIKTA_ALIGNAS(16) static unsigned char read_block[PIKTA_READ_CONSTANTS_END -
                                                  PIKTA_READ_CONSTANTS_FIRST];
PIKTA_ALIGNAS(16) static unsigned char write_block[PIKTA_WRITE_CONSTANTS_END -
                                                   PIKTA_WRITE_CONSTANTS_FIRST];
PIKTA_ALIGNAS(16) static int8_t pixels[kHeight][kWidth][4];

static void put_floats(unsigned char *entry, float value) {
  for (int lane = 0; lane < 4; ++lane) memcpy(entry + 4 * lane, &value, 4);
}

static void put_words(unsigned char *entry, uint32_t value) {
  for (int lane = 0; lane < 4; ++lane) memcpy(entry + 4 * lane, &value, 4);
}

static void fill_constant_blocks(void) {
  unsigned char *rc = read_block - PIKTA_READ_CONSTANTS_FIRST;
  put_floats(rc + PIKTA_RC_SNORM_SCALE, PIKTA_SNORM_SCALE);
  put_floats(rc + PIKTA_RC_HALF_TEXEL, PIKTA_HALF_TEXEL);
  put_floats(rc + PIKTA_RC_SNORM_MIN, PIKTA_SNORM_MIN);
  put_floats(rc + PIKTA_RC_FLOAT_ONE, PIKTA_FLOAT_ONE);
  put_floats(rc + PIKTA_RC_ROUND_LIMIT, PIKTA_ROUND_LIMIT);
  for (uint32_t lane = 0; lane < 4; ++lane) memcpy(rc + PIKTA_RC_LANE_INDEX + 4 * lane, &lane, 4);
  memset(rc + PIKTA_RC_SNORM_BYTE_MIN, (unsigned char)PIKTA_SNORM_BYTE_MIN, 16);
  put_floats(rc + PIKTA_RC_INDEX_STEP, PIKTA_INDEX_STEP);

  unsigned char *wc = write_block - PIKTA_WRITE_CONSTANTS_FIRST;
  put_floats(wc + PIKTA_WC_WRITE_SCALE, PIKTA_WRITE_SCALE);
  put_floats(wc + PIKTA_WC_WRITE_MAX, PIKTA_WRITE_MAX);
  put_floats(wc + PIKTA_WC_WRITE_MIN, PIKTA_WRITE_MIN);
  put_words(wc + PIKTA_WC_BYTE_MASK, PIKTA_BYTE_MASK);
  put_words(wc + PIKTA_WC_ABS_MASK, PIKTA_ABS_MASK);
}

/* The descriptor of `pixels`, with every byte cleared or, for reads, set to a
 * value that differs between neighbouring pixels and channels. */
static ImageDescriptor image(int patterned) {
  ImageDescriptor desc;
  memset(&desc, 0, sizeof desc);
  desc.max_coord[0] = kWidth - 1;
  desc.max_coord[1] = kHeight - 1;
  desc.size[0] = (float)kWidth;
  desc.size[1] = (float)kHeight;
  desc.row_pitch = (int64_t)sizeof pixels[0];
  desc.slice_pitch = (int64_t)sizeof pixels;
  desc.data = pixels;
  desc.read_constants = read_block - PIKTA_READ_CONSTANTS_FIRST;
  desc.write_constants = write_block - PIKTA_WRITE_CONSTANTS_FIRST;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c)
        pixels[y][x][c] = (int8_t)(patterned ? (x * 29 + y * 71 + c * 13) % 255 - 127 : 0);
  return desc;
}

static void print_words(const char *variant, const char *what, const void *words, int count) {
  printf("%s %s:", variant, what);
  for (int i = 0; i < count; ++i) {
    uint32_t w;
    memcpy(&w, (const unsigned char *)words + 4 * i, 4);
    printf(" %08x", (unsigned)w);
  }
  printf("\n");
}

static void print_pixels(const char *variant, const char *what) {
  printf("%s %s:", variant, what);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      printf(" %02x%02x%02x%02x", (uint8_t)pixels[y][x][0], (uint8_t)pixels[y][x][1],
             (uint8_t)pixels[y][x][2], (uint8_t)pixels[y][x][3]);
  printf("\n");
}

/* Colour channel c of pixel k of a write: distinct in every pixel and channel
 * and inside [-1, 1], so that any argument in the wrong place shows. */
static float color(int k, int c) { return (float)(k * 4 + c) / 20.0f - 0.8f; }

static void single_reads(const char *variant, const pikta_slot *transposed) {
  ImageDescriptor desc = image(1);
  const unsigned linear = PIKTA_ADDRESS_CLAMP_EDGE | PIKTA_NORMALIZED_COORDS | PIKTA_FILTER_LINEAR;
  pikta_read_ff_fn *read_ff = transposed[PIKTA_FTT_READ_2D_FF + linear].read_ff;
  const __m128 r = read_ff(&desc, _mm_setr_ps(0.37f, 0.61f, 0.0f, 0.0f));
  print_words(variant, "read_2d_ff linear", &r, 4);

  const unsigned nearest = PIKTA_ADDRESS_CLAMP | PIKTA_FILTER_NEAREST;
  pikta_read_ii_fn *read_ii = transposed[PIKTA_FTT_READ_2D_II + nearest].read_ii;
  const __m128i i = read_ii(&desc, _mm_setr_epi32(7, 1, 0, 0));
  print_words(variant, "read_2d_ii nearest", &i, 4);
}

/* Pixel-major colours of `count` pixels, as the untransposed writes take
 * them, or channel-major for the transposed ones. */
static void colors(int count, int transposed, float *out) {
  for (int k = 0; k < count; ++k)
    for (int c = 0; c < 4; ++c) out[transposed ? c * count + k : k * 4 + c] = color(k, c);
}

static void write4(const char *variant, const pikta_slot *slot, int transposed) {
  ImageDescriptor desc = image(0);
  float v[16];
  colors(4, transposed, v);
  slot->write4(&desc, _mm_loadu_ps(v), _mm_loadu_ps(v + 4), _mm_loadu_ps(v + 8),
               _mm_loadu_ps(v + 12), _mm_setr_epi32(3, 1, 0, 0));
  print_pixels(variant, transposed ? "write4 transposed" : "write4");
}

#if PIKTA_HAS_FLOAT8_SLOTS
static void read8(const char *variant, const pikta_slot *block, int transposed) {
  ImageDescriptor desc = image(1);
  const unsigned linear = PIKTA_ADDRESS_CLAMP_EDGE | PIKTA_NORMALIZED_COORDS | PIKTA_FILTER_LINEAR;
  float x[8], y[8];
  for (int k = 0; k < 8; ++k) {
    x[k] = 0.07f + 0.11f * (float)k;
    y[k] = 0.93f - 0.09f * (float)k;
  }
  pikta_float8 xs, ys;
  memcpy(&xs, x, sizeof xs);
  memcpy(&ys, y, sizeof ys);
  const pikta_float32 r = block[linear].read8_2d(&desc, xs, ys);
  print_words(variant, transposed ? "read8 linear transposed" : "read8 linear", r.v, 32);
}

static void write8(const char *variant, const pikta_slot *slot, int transposed) {
  ImageDescriptor desc = image(0);
  float v[32];
  if (transposed) {
    colors(8, 1, v);
  } else {
    /* Vector k: pixel k in lanes 0-3, pixel k + 4 in lanes 4-7. */
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 4; ++c) v[(k % 4) * 8 + (k / 4) * 4 + c] = color(k, c);
  }
  pikta_float8 vectors[4];
  memcpy(vectors, v, sizeof vectors);
  slot->write8(vectors[0], vectors[1], vectors[2], vectors[3], &desc, _mm_setr_epi32(1, 1, 0, 0));
  print_pixels(variant, transposed ? "write8 transposed" : "write8");
}
#endif

static void run(const char *variant, const pikta_slot *untransposed, const pikta_slot *transposed) {
  single_reads(variant, transposed);
  write4(variant, &untransposed[PIKTA_FT_WRITE4_2D], 0);
  write4(variant, &transposed[PIKTA_FTT_WRITE4_2D], 1);
#if PIKTA_HAS_FLOAT8_SLOTS
  read8(variant, &untransposed[PIKTA_FT_READ8_2D], 0);
  read8(variant, &transposed[PIKTA_FTT_READ8_2D], 1);
  write8(variant, &untransposed[PIKTA_FT_WRITE8_2D], 0);
  write8(variant, &transposed[PIKTA_FTT_WRITE8_2D], 1);
#endif
}

int main(void) {
  fill_constant_blocks();
#if defined(__AVX__)
  if (!__builtin_cpu_supports("avx")) {
    printf("skipped: no AVX\n");
    return kSkipped;
  }
  run("AVX10", __FunctionTable_AVX10, __FunctionTableTransposed_AVX10);
#else
  run("SSE3", __FunctionTable_SSE3, __FunctionTableTransposed_SSE3);
  if (__builtin_cpu_supports("sse4.1"))
    run("SSE41", __FunctionTable_SSE41, __FunctionTableTransposed_SSE41);
  else
    printf("SSE41 not run: no SSE4.1\n");
#endif
  return 0;
}
