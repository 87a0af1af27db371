// Every linear read against the independent scalar reference model, bit for
// bit (NaN by NaN-ness), in every variant: a corpus that crosses the special
// values of each axis with each other and with random positions, on small,
// padded and degenerate images between guard pages.  Then the variants
// against each other where the rules promise the same bits, and a digest of
// every result that is the same on x86-64 and on 32-bit x86.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/single/linear_checks.h"
#include "tests/support/digest.h"

namespace pikta::test::linear {
namespace {

struct Shape {
  const char* name;
  ImageSpec image_spec;
  Dim dim;
  // Lane 1 values of the coordinates, where the image kind fixes them (the
  // conventions for 1D images); empty: the corpus of the axis.
  std::vector<float> rows = {};
};

ImageSpec padded(ImageSpec s, std::size_t row_pitch, std::size_t slice_pitch = 0) {
  s.row_pitch = row_pitch;
  s.slice_pitch = slice_pitch;
  return s;
}

ImageSpec zero_row_pitch(ImageSpec s) {
  s.zero_row_pitch = true;
  return s;
}

std::vector<Shape> shapes() {
  const ImageSpec line = image_spec(ImageKind::image1d, 6, 1, 1, Guard::image_at_start);
  const ImageSpec line_layers = image_spec(ImageKind::array1d, 7, 1, 4);
  return {
      {"2D 1x1", image_spec(ImageKind::image2d, 1, 1), Dim::d2},
      {"2D 4x1", image_spec(ImageKind::image2d, 4, 1, 1, Guard::image_at_start), Dim::d2},
      {"2D 13x7", image_spec(ImageKind::image2d, 13, 7), Dim::d2},
      {"2D 13x7, padded rows",
       padded(image_spec(ImageKind::image2d, 13, 7, 1, Guard::image_at_start), 13 * 4 + 12),
       Dim::d2},
      {"2D 5x3, rows at page ends",
       image_spec(ImageKind::image2d, 5, 3, 1, Guard::rows_at_page_end), Dim::d2},
      {"1D 6 through the 2D reads", line, Dim::d2, {0.5f}},
      {"1D 6 through the 2D reads, row_pitch 0", zero_row_pitch(line), Dim::d2, {0.0f, 0.5f}},
      {"1D 6", line, Dim::d1, {0.5f}},
      {"1D 6, row_pitch 0", zero_row_pitch(line), Dim::d1, {0.0f, 0.5f}},
      {"1D 1", image_spec(ImageKind::image1d, 1), Dim::d1, {0.5f}},
      {"3D 1x1x1", image_spec(ImageKind::image3d, 1, 1, 1), Dim::d3},
      {"3D 4x3x2", image_spec(ImageKind::image3d, 4, 3, 2, Guard::image_at_start), Dim::d3},
      {"3D 5x3x4", image_spec(ImageKind::image3d, 5, 3, 4, Guard::rows_at_page_end), Dim::d3},
      {"3D 5x3x4, padded rows and slices",
       padded(image_spec(ImageKind::image3d, 5, 3, 4), 5 * 4 + 8, (5 * 4 + 8) * 3 + 20), Dim::d3},
      {"2D array 5x3, 1 layer", image_spec(ImageKind::array2d, 5, 3, 1), Dim::arr2},
      {"2D array 5x3, 4 layers, padded",
       padded(image_spec(ImageKind::array2d, 5, 3, 4, Guard::image_at_start), 5 * 4 + 4,
              (5 * 4 + 4) * 3 + 8),
       Dim::arr2},
      {"1D array through the 2D-array reads", line_layers, Dim::arr2, {0.5f}},
      {"1D array through the 2D-array reads, row_pitch 0",
       zero_row_pitch(line_layers),
       Dim::arr2,
       {0.0f, 0.5f}},
      {"1D array", line_layers, Dim::arr1, {0.5f, 0.0f, kNaN, -7.0f, kInf}},
      {"1D array, 1 layer",
       image_spec(ImageKind::array1d, 3, 1, 1, Guard::image_at_start),
       Dim::arr1,
       {0.5f, 1e9f}},
  };
}

std::vector<unsigned> modes_of(Dim dim) {
  if (dim == Dim::d1 || dim == Dim::arr1) return {kClamp, kNormClamp};
  return {std::begin(kLinearModes), std::end(kLinearModes)};
}

// A float in [lo, hi) from 24 random bits, by exact steps, so that the corpus
// is the same on every architecture.
float random_between(std::mt19937& random, float lo, float hi) {
  const float unit = static_cast<float>(random() >> 8) * 0x1p-24f;
  return lo + unit * (hi - lo);
}

// Coordinates of one axis of extent s: positions in texel units (divided by
// s for normalized modes) and, for normalized modes, the repeat and mirror
// seams.
std::vector<float> axis_corpus(bool normalized_mode, float s, std::mt19937& random) {
  std::vector<float> positions = {0.0f,
                                  -0.0f,
                                  -0.5f,
                                  0.5f,
                                  0.5f - 0x1p-25f,
                                  1.0f,
                                  1.5f,
                                  s - 0.5f,
                                  s,
                                  std::nextafter(s, 0.0f),
                                  std::nextafter(s, kInf),
                                  s + 0.5f,
                                  s - 0.25f,
                                  -0.25f};
  for (int k = 0; k < 6; ++k) positions.push_back(random_between(random, -1.5f * s, 2.5f * s));
  for (int k = 0; k < 3; ++k) positions.push_back(random_between(random, 0.5f, s - 0.5f));
  std::vector<float> values;
  for (float p : positions) values.push_back(normalized_mode ? p / s : p);
  for (float v : {kNaN, kInf, -kInf, 1e20f, -1e20f, -3e9f, 3e9f}) values.push_back(v);
  if (normalized_mode) {
    for (float v : {1.0f, -1e-10f, 2.0f, 3.0f, -1.0f, std::nextafter(1.0f, 0.0f),
                    std::nextafter(1.0f, 2.0f), 0.5f, -1.5f, 1e-30f, -2147483520.0f}) {
      values.push_back(v);
    }
  }
  return values;
}

const float kLayers[] = {0.5f, 1.5f, 2.5f, -0.3f, -0.0f, 3.0f, 1e10f, kNaN, kInf, -kInf};

// Whether the coordinate lies within what the caller keeps for the mode:
// clamp_none at least half a texel inside on every filtered axis, repeat and
// mirrored finite and below 2^31 in magnitude.
bool within_caller_limits(Dim dim, unsigned mode, const Lanes& coord, const ImageDescriptor& d,
                          bool fixed_rows) {
  const int axes = dim == Dim::d3 ? 3 : dim == Dim::d1 || dim == Dim::arr1 ? 1 : 2;
  for (int axis = 0; axis < axes; ++axis) {
    if (axis == 1 && fixed_rows) continue;  // a convention for 1D images
    const float c = from_bits(coord.bits[axis]);
    const float s = d.size[axis];
    const unsigned address = mode & 7u;
    const float u = normalized(mode) ? c * s : c;
    if (address == 0 && !(u >= 0.5f && u <= s - 0.5f)) return false;
    if (address >= 3 && !(std::fabs(c) < 2147483648.0f)) return false;
  }
  return true;
}

struct Corpus {
  std::vector<Lanes> coords;
};

Corpus corpus_of(const Shape& shape, const ImageDescriptor& d, unsigned mode) {
  std::mt19937 random(mode * 977u +
                      static_cast<unsigned>(shape.image_spec.width * 31 + shape.image_spec.height));
  const bool norm = normalized(mode);
  const std::vector<float> xs = axis_corpus(norm, d.size[0], random);
  const std::vector<float> ys =
      shape.rows.empty() ? axis_corpus(norm, d.size[1], random) : shape.rows;
  std::vector<float> zs = {0.0f};
  if (shape.dim == Dim::d3) zs = axis_corpus(norm, d.size[2], random);
  if (shape.dim == Dim::arr1 || shape.dim == Dim::arr2)
    zs.assign(std::begin(kLayers), std::end(kLayers));
  Corpus corpus;
  for (float x : xs)
    for (float y : ys)
      for (float z : zs) corpus.coords.push_back(floats(x, y, z, kNaN));
  // Random points in and around the image.
  for (int k = 0; k < 300; ++k) {
    Lanes c = floats(random_between(random, -0.5f, 1.5f), random_between(random, -0.5f, 1.5f),
                     random_between(random, -0.5f, 1.5f));
    for (int axis = 0; axis < 3 && !norm; ++axis)
      c.bits[axis] = bits(from_bits(c.bits[axis]) * std::max(d.size[axis], 1.0f));
    if (!shape.rows.empty()) c.bits[1] = bits(shape.rows[k % shape.rows.size()]);
    if (shape.dim == Dim::arr1 || shape.dim == Dim::arr2)
      c.bits[2] = bits(random_between(random, -1.0f, 5.0f));
    corpus.coords.push_back(c);
  }
  std::vector<Lanes> kept;
  for (const Lanes& c : corpus.coords)
    if (within_caller_limits(shape.dim, mode, c, d, !shape.rows.empty())) kept.push_back(c);
  corpus.coords = kept;
  return corpus;
}

// Calls fn(shape, image, mode, coord) for every coordinate of the corpus.
template <class Fn>
void for_each_read(const Fn& fn) {
  for (const Shape& shape : shapes()) {
    Image image(shape.image_spec);
    image.fill(pattern);
    for (unsigned mode : modes_of(shape.dim)) {
      for (const Lanes& coord : corpus_of(shape, *image.desc(), mode).coords) {
        fn(shape, image, mode, coord);
      }
    }
  }
}

class LinearReference : public LinearRead {};

TEST_P(LinearReference, MatchesTheScalarModel) {
  int failures = 0;
  long compared = 0;
  for_each_read([&](const Shape& shape, const Image& image, unsigned mode, const Lanes& coord) {
    const Lanes expected = reference::read(*image.desc(), {shape.dim, 'f', 'f', mode}, coord);
    const Lanes actual = read(shape.dim, mode, image.desc(), coord);
    ++compared;
    if (reference::lanes_match(expected, actual, true)) return;
    if (++failures <= 10) {
      ADD_FAILURE() << shape.name << ", mode " << mode << " at " << show(coord) << "\n  reference "
                    << show(expected) << "\n  library   " << show(actual);
    }
  });
  EXPECT_EQ(failures, 0);
  EXPECT_GT(compared, 100000);
}

// clamp and clamp_edge return the same bits in every variant for every
// coordinate, NaN payloads included; the other modes within the caller's
// limits.
TEST(LinearVariants, ReturnTheSameBits) {
  if (variants().size() < 2) GTEST_SKIP() << "only one variant runs here";
  int failures = 0;
  for_each_read([&](const Shape& shape, const Image& image, unsigned mode, const Lanes& coord) {
    const Lanes first = linear::read(variants()[0], shape.dim, mode, image.desc(), coord);
    for (Variant v : variants()) {
      const Lanes other = linear::read(v, shape.dim, mode, image.desc(), coord);
      if (same_bits(first, other)) continue;
      if (++failures <= 10) {
        ADD_FAILURE() << shape.name << ", mode " << mode << " at " << show(coord) << ": "
                      << host::variant_name(variants()[0]) << " " << show(first) << ", "
                      << host::variant_name(v) << " " << show(other);
      }
    }
  });
  EXPECT_EQ(failures, 0);
}

// A digest of every result of the corpus, the same on x86-64 and on 32-bit
// x86 (and in every variant).  If the corpus or the image pattern changes,
// the new value is printed here: check it on both architectures before
// taking it.
TEST_P(LinearReference, DigestIsTheSameOnBothArchitectures) {
  Digest digest;
  for_each_read([&](const Shape& shape, const Image& image, unsigned mode, const Lanes& coord) {
    digest.add(read(shape.dim, mode, image.desc(), coord));
  });
  EXPECT_EQ(digest.value(), 0x7769e6d27a6170a3ull) << std::hex << "digest 0x" << digest.value();
}

INSTANTIATE_TEST_SUITE_P(Variants, LinearReference, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::linear
