// What the nearest and integer-coordinate reads return for a texel: its bytes
// as floats (byte times snorm_scale, at least -1.0), sign-extended or
// zero-extended, in every image kind and at both coordinate types.
#include <cstdint>

#include "tests/single/nearest_support.h"

namespace pikta::test::nearest {
namespace {

struct TexelRow {
  std::int8_t bytes[4];
  float as_float[4];
  std::int32_t as_signed[4];
  std::uint32_t as_unsigned[4];
};

const TexelRow kTexels[] = {
    {{-128, -127, 127, 0}, {-1.0f, -1.0f, 1.0f, 0.0f}, {-128, -127, 127, 0}, {128, 129, 127, 0}},
    {{2, -5, -128, 127},
     {2 * PIKTA_SNORM_SCALE, -5 * PIKTA_SNORM_SCALE, -1.0f, 1.0f},
     {2, -5, -128, 127},
     {2, 251, 128, 127}},
    // 9 x snorm_scale rounded once, not the correctly rounded 9 / 127.
    {{9, 0x40, -1, 104},
     {0.0708661377f, 0.503937006f, -PIKTA_SNORM_SCALE, 104 * PIKTA_SNORM_SCALE},
     {9, 64, -1, 104},
     {9, 64, 255, 104}},
};

Lanes expected_lanes(const TexelRow& row, char result) {
  Lanes lanes;
  for (int c = 0; c < 4; ++c) {
    lanes.bits[c] = result == 'f'   ? bits(row.as_float[c])
                    : result == 'i' ? static_cast<std::uint32_t>(row.as_signed[c])
                                    : row.as_unsigned[c];
  }
  return lanes;
}

// Every image kind with the reads that serve it.
const struct {
  host::ImageKind kind;
  Dim dim;
} kKinds[] = {{host::ImageKind::image2d, Dim::d2},
              {host::ImageKind::image3d, Dim::d3},
              {host::ImageKind::array2d, Dim::arr2}};

class ResultTest : public SingleReadTest {};

TEST_P(ResultTest, TexelBytesInEveryResultType) {
  for (const auto& kind : kKinds) {
    host::Image image({.kind = kind.kind, .width = 1, .height = 1, .depth = 1});
    for (const TexelRow& row : kTexels) {
      for (int c = 0; c < 4; ++c) image.pixel(0)[c] = row.bytes[c];
      for (char result : {'f', 'i', 'u'}) {
        for (const auto& [coord_type, coord] :
             {std::pair{'f', floats(0.5f, 0.5f, 0.0f)}, std::pair{'i', ints(0, 0, 0)}}) {
          const ReadFunction fn{kind.dim, result, coord_type, kEdge};
          EXPECT_LANES(expected_lanes(row, result), read(fn, image.desc(), coord), describe(fn));
        }
      }
    }
  }
}

// Integer results take nothing from ReadConstants; only the SSE3 layer rule
// of array images reads its round_limit.  With no block at all, any read of
// one faults.
TEST_P(ResultTest, IntegerResultsReadNoConstants) {
  for (const auto& kind : kKinds) {
    const auto image = coordinate_image({.kind = kind.kind, .width = 3, .height = 2, .depth = 2});
    image->mutable_desc()->read_constants = nullptr;
    const bool layer_rule_reads_constants =
        kind.dim == Dim::arr2 && GetParam() == host::Variant::sse3;
    for (char result : {'i', 'u'}) {
      for (unsigned mode : kFloatModes) {
        if (layer_rule_reads_constants) continue;
        const ReadFunction fn{kind.dim, result, 'f', mode};
        EXPECT_LANES(texel(0, 0, 0), read(fn, image->desc(), floats(0.0f, 0.0f, 0.0f)),
                     describe(fn));
      }
      for (unsigned mode : kIntegerModes) {
        if (layer_rule_reads_constants && mode != kNone) continue;
        const ReadFunction fn{kind.dim, result, 'i', mode};
        const int z = kind.dim == Dim::d2 ? 0 : 1;
        EXPECT_LANES(texel(2, 1, z), read(fn, image->desc(), ints(2, 1, 1)), describe(fn));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ResultTest, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::nearest
