// Self-checks of the scalar reference model against the worked examples and
// tables of the read rules: indices, channel conversion, linear edges and NaN,
// the trilinear order, the layer rule and the 1D-array reads.  The images lie
// against guard pages, so a stray load of the model faults.
#include "tests/reference/reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/image.h"
#include "tests/support/lanes.h"
#include "tests/support/nearest_axis_rows.h"

namespace pikta::reference {
namespace {

using host::Guard;
using host::Image;
using host::ImageKind;
using host::ImageSpec;

using test::all_nan;
using test::bits;
using test::floats;
using test::from_bits;
using test::hex;
using test::ints;
using test::kExcluded;
using test::kInf;
using test::kIntMax;
using test::kIntMin;
using test::kNaN;
using test::kOut;
using test::kZero;

// Calls `channel` once for each of lanes 0 to 3 and keeps the bit pattern of the float it returns.
// Expectations therefore meet the model's result as bits, so +0.0 and -0.0 count as different and
// no tolerance hides a rounding step taken in another order.
Lanes float_lanes(const std::function<float(int)>& channel) {
  Lanes lanes;
  for (int k = 0; k < 4; ++k) lanes.bits[k] = bits(channel(k));
  return lanes;
}

// The channel conversion as the rules state it, for building expectations.
float snorm(std::int8_t byte) {
  // The reciprocal is rounded first and then multiplied, which is not the same as dividing: 9
  // gives 0.0708661377 this way, while 9 / 127 rounds to 0.0708661452.
  const float product = static_cast<float>(byte) * (1.0f / 127.0f);
  // Only byte -128 needs the floor: its product is about -1.0079 and becomes -1.0, the same value
  // as -127.
  return product > -1.0f ? product : -1.0f;
}

// Unqualified calls in this unnamed namespace find this function before the header's
// reference::lerp, so the expectations do not lean on the model's own interpolation.
float lerp(float p, float q, float w) {
  // The steps keep the form p + w (q - p). Rewriting it as p (1 - w) + q w would round differently
  // and break the bitwise comparisons, though it is equal on paper.
  const float d = q - p;
  const float s = w * d;
  return p + s;
}

// Texels whose bytes name their own coordinates: 10 + x, 20 + y, 30 + z, -40,
// so that no texel reads as the border colour.
void code_coordinates(Image& image) {
  // Channel c selects which coordinate is stored, so texel (2, 1, 0) holds 12, 21, 30, -40. The
  // scheme needs every coded value to fit a signed byte, which holds for the small images used
  // here.
  image.fill([](int x, int y, int z, int c) {
    return c == 0 ? 10 + x : c == 1 ? 20 + y : c == 2 ? 30 + z : -40;
  });
}

// Texels of distinct, scattered values in every channel.
void scatter(Image& image) {
  // The remainder lies in 0 to 250, so the stored value lies in -125 to 125 and the floor at -1.0
  // in snorm() never takes part. Texel (1, 0, 0), channel 0, for example, gives 37 + 13 = 50 and
  // stores -75.
  image.fill([](int x, int y, int z, int c) {
    return (x * 37 + y * 101 + z * 59 + c * 71 + 13) % 251 - 125;
  });
}

// Where an integer-result read of a coordinate-coded image landed.
struct Hit {
  // When this is set the coordinates stay zero, because the defaulted comparison looks at all four
  // members; a border hit with other coordinates would not equal kBorder.
  bool border;
  int x, y, z;
  bool operator==(const Hit&) const = default;
};

const Hit kBorder{true, 0, 0, 0};
// Builds a hit on a real texel. The defaults for y and z let tests of a single row name the column
// alone.
Hit at(int x, int y = 0, int z = 0) { return {false, x, y, z}; }

// GoogleTest finds this overload by argument-dependent lookup and uses it in the message of a
// failed EXPECT_EQ, so it has to stay in the same namespace as Hit.
void PrintTo(const Hit& hit, std::ostream* os) {
  if (hit.border)
    *os << "border";
  else
    *os << "(" << hit.x << ", " << hit.y << ", " << hit.z << ")";
}

// Reads `fn` (an integer-result read) on a coordinate-coded image and checks
// that exactly the texel it names was loaded, or nothing for the border.
Hit locate(const Image& image, const ReadFunction& fn, const Lanes& c) {
  Access access;
  const Lanes r = read(*image.desc(), fn, c, &access);
  // Four zero lanes can only mean the border here, since code_coordinates() stores no zero in any
  // channel. On an image filled another way, a black texel would be mistaken for the border.
  if (hex(r) == hex(kZero)) {
    EXPECT_TRUE(access.texels.empty());
    return kBorder;
  }
  // The cast works for 'i' and 'u' results alike: the three coordinate channels are positive
  // bytes, which read the same signed and unsigned.
  const auto value = [&](int k) { return static_cast<std::int32_t>(r.bits[k]); };
  const Hit hit = at(value(0) - 10, value(1) - 20, value(2) - 30);
  // The fourth channel shows how the byte was widened: -40 is 0xD8, which is 216 when
  // zero-extended and -40 when sign-extended.
  EXPECT_EQ(value(3), fn.result == 'u' ? 216 : -40);
  EXPECT_EQ(access.texels.size(), 1u);
  // The value and the recorded address are checked against each other, so a read that returned the
  // right colour but recorded another texel fails. The size test guards the element access, as the
  // EXPECT above does not stop the function.
  if (access.texels.size() == 1) EXPECT_EQ(access.texels[0], image.pixel(hit.x, hit.y, hit.z));
  return hit;
}

// Every texel address of the image, to see that a read stayed inside.
std::set<const void*> texel_addresses(const Image& image) {
  // Holds the address of each pixel but none of the padding between rows or slices, so a load that
  // falls in a pitch gap counts as outside too.
  std::set<const void*> addresses;
  for (int z = 0; z < image.depth(); ++z)
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) addresses.insert(image.pixel(x, y, z));
  return addresses;
}

// ---- Index rules of 1D and 2D reads --------------------------------------------

// Every row of a table of nearest_axis_rows.h in every address mode it gives,
// read from a row of four texels with integer results; `coord` 'f' or 'i'.
template <class C, int kModes, std::size_t kRows>
void check_index_table(const test::AxisRow<C, kModes> (&rows)[kRows], bool normalized, char coord) {
  // The height of 1 lets the fixed y of 0.5 fall in row 0 for both coordinate kinds: 0.5
  // unnormalized, and 0.5 * 1 normalized.
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 1});
  code_coordinates(image);
  for (const auto& row : rows)
    for (unsigned address = 0; address < static_cast<unsigned>(kModes); ++address) {
      // A table marks some pairs of coordinate and address mode as having no expected index; those
      // are skipped rather than read.
      if (row.index[address] == kExcluded) continue;
      // The low three bits of a SamplerMode hold the address mode and bit 3 selects normalized
      // coordinates, so address mode 2 becomes mode 2 or mode 10.
      const unsigned mode = address + (normalized ? 8u : 0u);
      SCOPED_TRACE(testing::Message() << "x " << row.c << " mode " << mode);
      const Hit expected = row.index[address] == kOut ? kBorder : at(row.index[address]);
      const Lanes c = coord == 'f' ? floats(static_cast<float>(row.c), 0.5f)
                                   : ints(static_cast<std::int32_t>(row.c), 0);
      EXPECT_EQ(locate(image, {Dim::d2, 'i', coord, mode}, c), expected);
    }
}

TEST(NearestIndex, UnnormalizedTableOfAFourTexelRow) {
  check_index_table(test::kUnnormalizedAxisRows, false, 'f');
}

TEST(NearestIndex, NormalizedTableOfAFourTexelRow) {
  check_index_table(test::kNormalizedAxisRows, true, 'f');
}

TEST(NearestIndex, IntegerTableOfAFourTexelRow) {
  // Integer coordinates are indices already, so there is no normalized form and the table runs
  // with modes below 8 only.
  check_index_table(test::kIntegerAxisRows, false, 'i');
}

TEST(NearestIndex, YFollowsTheSameRulesAndLanesTwoAndThreeAreIgnored) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 3});
  code_coordinates(image);
  // The height is 3, so y = 3.0 is the first coordinate past the edge and clamp gives the border.
  // The next line uses the float just below 3, which still floors to row 2.
  EXPECT_EQ(locate(image, {Dim::d2, 'i', 'f', 1}, floats(2.5f, 3.0f)), kBorder);
  EXPECT_EQ(locate(image, {Dim::d2, 'i', 'f', 1}, floats(2.5f, 2.9999998f)), at(2, 2));
  // Clamp to edge moves each axis on its own: -5 becomes column 0 and 7 becomes row 2.
  EXPECT_EQ(locate(image, {Dim::d2, 'i', 'i', 2}, ints(-5, 7)), at(0, 2));
  EXPECT_EQ(locate(image, {Dim::d2, 'i', 'f', 1}, floats(1.5f, 1.5f, kNaN, kNaN)), at(1, 1));
  EXPECT_EQ(locate(image, {Dim::d2, 'i', 'i', 1}, ints(3, 2, kIntMin, -1)), at(3, 2));
}

TEST(NearestIndex, OneDimensionalImageReadsRowZeroInEveryMember) {
  // A 1D image may carry its real row pitch or a row pitch of 0; both have to lead to the same
  // texels.
  for (const bool zero_pitch : {false, true}) {
    Image image(ImageSpec{.kind = ImageKind::image1d, .width = 4, .zero_row_pitch = zero_pitch});
    code_coordinates(image);
    for (const ReadFunction& fn : single_read_functions()) {
      // 1D images share the 2D reads, so the d2 entries are the ones to try. Integer results are
      // needed because locate() decodes the texel's position from them.
      if (fn.dim != Dim::d2 || fn.result != 'i') continue;
      SCOPED_TRACE(testing::Message() << "mode " << fn.sampler_mode << " coord " << fn.coord);
      if (fn.coord == 'i') {
        EXPECT_EQ(locate(image, fn, ints(2, 0)), at(2));
        continue;
      }
      // Both forms name the centre of texel 2: 0.625 * 4 = 2.5.
      const float x = fn.sampler_mode >= 8 ? 0.625f : 2.5f;
      EXPECT_EQ(locate(image, fn, floats(x, 0.5f)), at(2));
      // A lane 1 of 0.0 has to reach row 0 just as the row centre 0.5 does, since either may be
      // passed for a 1D image.
      EXPECT_EQ(locate(image, fn, floats(x, 0.0f)), at(2));
    }
  }
}

TEST(NearestIndex, RowPitchBeyondTheRowLeavesTheGapUnread) {
  Image image(
      ImageSpec{.kind = ImageKind::image2d, .width = 3, .height = 3, .row_pitch = 4 * 3 + 20});
  code_coordinates(image);
  const auto* data = static_cast<const unsigned char*>(image.desc()->data);
  Access access;
  read(*image.desc(), {Dim::d2, 'f', 'i', 0}, ints(2, 2), &access);
  ASSERT_EQ(access.texels.size(), 1u);
  // The row pitch is 4 * 3 + 20 = 32 bytes, so pixel (2, 2) starts at 8 + 64 = 72. Working from
  // the width instead of the pitch would give 8 + 24 = 32.
  EXPECT_EQ(access.texels[0], data + 4 * 2 + 2 * 32);
}

// ---- Channel conversions ------------------------------------------------------

std::string decimal(std::uint32_t b) {
  char text[32];
  // Nine significant digits are enough to tell any two different floats apart, so comparing this
  // text is as strict as comparing the bits.
  std::snprintf(text, sizeof text, "%.9g", from_bits(b));
  return text;
}

TEST(ChannelConversion, BytesToFloatsAndIntegers) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 2, .height = 1});
  const std::int8_t first[4] = {-128, -127, 127, 0};  // 0x80 0x81 0x7F 0x00
  const std::int8_t second[4] = {0x40, 9, -9, 104};
  std::memcpy(image.pixel(0), first, 4);
  std::memcpy(image.pixel(1), second, 4);
  const struct {
    char result, coord;
    unsigned mode;
  } members[] = {{'f', 'f', 0}, {'f', 'i', 0}, {'i', 'f', 0},
                 {'i', 'i', 0}, {'u', 'f', 0}, {'u', 'i', 0}};
  for (const auto& m : members) {
    SCOPED_TRACE(testing::Message() << m.result << m.coord);
    // Float coordinates aim at the texel's centre and integer ones at its index, so both kinds
    // name the same texel and must convert it identically.
    const auto at_x = [&](int x) { return m.coord == 'f' ? floats(x + 0.5f, 0.5f) : ints(x, 0); };
    const Lanes r0 = read(*image.desc(), {Dim::d2, m.result, m.coord, m.mode}, at_x(0));
    const Lanes r1 = read(*image.desc(), {Dim::d2, m.result, m.coord, m.mode}, at_x(1));
    if (m.result == 'f') {
      // Bytes -128 and -127 both come out as -1.0: the first through the minimum, the second
      // straight from the product.
      EXPECT_EQ(hex(r0), "BF800000 BF800000 3F800000 00000000");
      EXPECT_EQ(decimal(r1.bits[0]), "0.503937006");
      EXPECT_EQ(decimal(r1.bits[1]), "0.0708661377");  // not 9 / 127 rounded, 0.0708661452
      EXPECT_EQ(decimal(r1.bits[2]), "-0.0708661377");
      EXPECT_EQ(r1.bits[3], bits(104 * (1.0f / 127.0f)));
    } else if (m.result == 'i') {
      EXPECT_EQ(hex(r0), hex(ints(-128, -127, 127, 0)));
      EXPECT_EQ(hex(r1), hex(ints(64, 9, -9, 104)));
    } else {
      // Unsigned results widen the raw byte without sign: -128 becomes 128, -127 becomes 129 and,
      // in the second texel, -9 becomes 247.
      EXPECT_EQ(hex(r0), hex(ints(128, 129, 127, 0)));
      EXPECT_EQ(hex(r1), hex(ints(64, 9, 247, 104)));
    }
  }
}

TEST(ChannelConversion, ScaleAndMinimumComeFromTheDescriptorsBlockLaneByLane) {
  host::ConstantBlocks constants;
  // Each lane has its own scale and minimum, so a model that took lane 0 for all channels, or that
  // had the usual constants built in, would fail.
  const float scale[4] = {0.5f, 0.25f, 1.0f / 127.0f, 2.0f};
  const float minimum[4] = {-1.0f, -0.5f, -1.0f, -100.0f};
  constants.set_read_entry(PIKTA_RC_SNORM_SCALE, scale);
  constants.set_read_entry(PIKTA_RC_SNORM_MIN, minimum);
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 2, .height = 1}, constants);
  const std::int8_t low[4] = {-128, -128, -128, -128};
  const std::int8_t high[4] = {100, 100, 100, 100};
  std::memcpy(image.pixel(0), low, 4);
  std::memcpy(image.pixel(1), high, 4);
  // Linear reads convert through the same entries as nearest ones.
  for (const unsigned mode : {0u, 16u}) {
    // Byte -128 scales to -64, -32, about -1.008 and -256, and each lane then stops at its own
    // minimum. At the texel centre the linear mode 16 has zero weights, so it must return the same
    // converted value as the nearest mode 0.
    EXPECT_EQ(hex(read(*image.desc(), {Dim::d2, 'f', 'f', mode}, floats(0.5f, 0.5f))),
              hex(floats(-1.0f, -0.5f, -1.0f, -100.0f)));
    // Byte 100 stays above every minimum, so this shows the scales alone: 100 * 0.5 = 50, 100 *
    // 0.25 = 25 and 100 * 2 = 200.
    EXPECT_EQ(hex(read(*image.desc(), {Dim::d2, 'f', 'f', mode}, floats(1.5f, 0.5f))),
              hex(floats(50.0f, 25.0f, 100 * (1.0f / 127.0f), 200.0f)));
  }
}

// ---- Linear reads of 2D and 2D-array images -------------------------------------

using TexelValue = std::function<float(int x, int y, int k)>;

// One read and its expected result. `expected` works out lane k from a texel accessor instead of
// holding numbers, so the same cases serve a 2D image and any layer of an array image, provided it
// measures 4 x 3.
struct LinearCase {
  const char* what;
  unsigned mode;
  float x, y;
  // Fewer than four where a neighbour has no weight, lies outside the image or is the same texel
  // after the address mode; a needless load fails the case even when the colour is right.
  int reads;  // texels loaded
  std::function<float(const TexelValue& T, int k)> expected;
};

// 4 x 3 texels; s = 4 on x, M = 3.
std::vector<LinearCase> linear_edge_cases() {
  // One step below the centre of texel 0. Subtracting 0.5 leaves -2^-25, whose floor is -1, and
  // the weight 1 - 2^-25 rounds up to exactly 1.0. The border texel then contributes nothing and
  // the result is texel 0 unchanged.
  const float below_centre = 0.5f - 0x1p-25f;
  return {
      {"centre", 17, 0.5f, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"between two centres", 16, 1.0f, 0.5f, 2,
       [](auto& T, int k) { return lerp(T(0, 0, k), T(1, 0, k), 0.5f); }},
      {"four texels", 16, 1.25f, 1.75f, 4,
       [](auto& T, int k) {
         // Centres lie at half coordinates, so x = 1.25 gives 0.75: columns 0 and 1 with weight
         // 0.75. Likewise y = 1.75 gives 1.25: rows 1 and 2 with weight 0.25. Each row is
         // interpolated along x before the two rows are combined.
         return lerp(lerp(T(0, 1, k), T(1, 1, k), 0.75f), lerp(T(0, 2, k), T(1, 2, k), 0.75f),
                     0.25f);
       }},
      {"clamp x = 0", 17, 0.0f, 0.5f, 1, [](auto& T, int k) { return 0.5f * T(0, 0, k); }},
      {"clamp x = -0", 17, -0.0f, 1.5f, 1, [](auto& T, int k) { return 0.5f * T(0, 1, k); }},
      {"clamp x = s", 17, 4.0f, 0.5f, 1, [](auto& T, int k) { return 0.5f * T(3, 0, k); }},
      {"clamp x = -0.5", 17, -0.5f, 0.5f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp x = s + 0.5", 17, 4.5f, 0.5f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp x = s - 0.25", 17, 3.75f, 0.5f, 1, [](auto& T, int k) { return 0.75f * T(3, 0, k); }},
      {"clamp weight 1.0", 17, below_centre, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"clamp y = 0 and x = s", 17, 4.0f, 0.0f, 1,
       [](auto& T, int k) { return 0.5f * (0.5f * T(3, 0, k)); }},
      {"clamp normalized x = 0", 25, 0.0f, 0.5f, 1,
       [](auto& T, int k) { return 0.5f * T(0, 1, k); }},
      {"clamp +inf", 17, kInf, 0.5f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp -inf on y", 17, 1.5f, -kInf, 0, [](auto&, int) { return 0.0f; }},
      {"clamp 3e9", 17, 3e9f, 0.5f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp -3e9 on y", 17, 1.5f, -3e9f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp NaN x, y = -5", 17, kNaN, -5.0f, 0, [](auto&, int) { return 0.0f; }},
      {"clamp NaN x, y = +inf", 17, kNaN, kInf, 0, [](auto&, int) { return 0.0f; }},
      {"clamp NaN x", 17, kNaN, 0.5f, 0, [](auto&, int) { return kNaN; }},
      {"clamp NaN y", 17, 0.5f, kNaN, 0, [](auto&, int) { return kNaN; }},
      {"clamp +inf x, NaN y", 17, kInf, kNaN, 0, [](auto&, int) { return kNaN; }},
      {"edge u = 0.5", 18, 0.5f, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"edge u below 0.5", 18, 0.2f, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"edge x = 0", 18, 0.0f, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"edge x = -0", 18, -0.0f, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"edge x = s", 18, 4.0f, 0.5f, 1, [](auto& T, int k) { return T(3, 0, k); }},
      {"edge u = s - 0.5", 18, 3.5f, 1.5f, 1, [](auto& T, int k) { return T(3, 1, k); }},
      {"edge NaN", 18, kNaN, 0.5f, 1, [](auto& T, int k) { return T(3, 0, k); }},
      {"edge +inf", 18, kInf, 0.5f, 1, [](auto& T, int k) { return T(3, 0, k); }},
      {"edge -inf", 18, -kInf, 0.5f, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"edge normalized 1.0", 26, 1.0f, 0.5f, 1, [](auto& T, int k) { return T(3, 1, k); }},
      {"edge normalized NaN both", 26, kNaN, kNaN, 1, [](auto& T, int k) { return T(3, 2, k); }},
      {"edge normalized 0.0", 26, 0.0f, -kInf, 1, [](auto& T, int k) { return T(0, 0, k); }},
      {"repeat seam 0.0", 27, 0.0f, 0.5f, 2,
       [](auto& T, int k) { return lerp(T(3, 1, k), T(0, 1, k), 0.5f); }},
      {"repeat seam -0.0", 27, -0.0f, 0.5f, 2,
       [](auto& T, int k) { return lerp(T(3, 1, k), T(0, 1, k), 0.5f); }},
      {"repeat seam 1.0", 27, 1.0f, 0.5f, 2,
       [](auto& T, int k) { return lerp(T(3, 1, k), T(0, 1, k), 0.5f); }},
      {"repeat seam -1e-10", 27, -1e-10f, 0.5f, 2,
       [](auto& T, int k) { return lerp(T(3, 1, k), T(0, 1, k), 0.5f); }},
      {"repeat seam of both axes", 27, 0.0f, 0.0f, 4,
       [](auto& T, int k) {
         // Coordinate 0 lies half a texel before the first centre, so the first index is -1 and
         // wraps to the last one: column 3 and row 2 come first, column 0 and row 0 second, all
         // with weight 0.5.
         return lerp(lerp(T(3, 2, k), T(0, 2, k), 0.5f), lerp(T(3, 0, k), T(0, 0, k), 0.5f), 0.5f);
       }},
      {"mirrored 1.0", 28, 1.0f, 0.5f, 1, [](auto& T, int k) { return T(3, 1, k); }},
      {"mirrored -0.0", 28, -0.0f, 0.5f, 1, [](auto& T, int k) { return T(0, 1, k); }},
  };
}

// Runs every edge case on one layer of a 4 x 3 image. `z` goes into lane 2 of the coordinate,
// while `layer` is the layer that `z` should select; a wrong selection shows up in both the values
// and the load count's neighbours only if the layers differ, which scatter() provides.
void check_linear_cases(const Image& image, Dim dim, float z, int layer) {
  const TexelValue T = [&](int x, int y, int k) { return snorm(image.pixel(x, y, layer)[k]); };
  const std::set<const void*> inside = texel_addresses(image);
  for (const LinearCase& c : linear_edge_cases()) {
    SCOPED_TRACE(c.what);
    Access access;
    const Lanes r = read(*image.desc(), {dim, 'f', 'f', c.mode}, floats(c.x, c.y, z), &access);
    const Lanes expected = float_lanes([&](int k) { return c.expected(T, k); });
    // Lane 0 can decide for the whole case because the NaN cases expect NaN in every channel. Only
    // NaN-ness is tested there, as the payload is left open; all other cases compare bits.
    if (std::isnan(from_bits(expected.bits[0]))) {
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isnan(from_bits(r.bits[k]))) << hex(r);
    } else {
      EXPECT_EQ(hex(r), hex(expected));
    }
    EXPECT_EQ(access.texels.size(), static_cast<std::size_t>(c.reads));
    for (const void* texel : access.texels) EXPECT_TRUE(inside.count(texel));
  }
}

TEST(LinearRead, EdgesCentresAndNaNOfA2DImage) {
  // The guard page is placed on either side in turn, so a load before the first texel and one past
  // the last both fault.
  for (const Guard guard : {Guard::image_at_start, Guard::image_at_end}) {
    Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 3, .guard = guard});
    scatter(image);
    check_linear_cases(image, Dim::d2, 0.0f, 0);
  }
}

TEST(LinearRead, ArrayImagesFilterWithinTheirLayerAlone) {
  Image image(ImageSpec{.kind = ImageKind::array2d, .width = 4, .height = 3, .depth = 3});
  scatter(image);
  // Layer coordinate 1.4 rounds to layer 1, and infinity stops at the last layer, 2. The expected
  // texels come from that layer alone, so any blending between layers would fail.
  check_linear_cases(image, Dim::arr2, 1.4f, 1);
  check_linear_cases(image, Dim::arr2, kInf, 2);
}

TEST(LinearRead, MirroredIsSymmetricAboutZeroAndOne) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 3});
  scatter(image);
  for (const float c : {0.1f, 0.3f, 0.45f, 0.8f}) {
    const auto r = [&](float x) {
      return hex(read(*image.desc(), {Dim::d2, 'f', 'f', 28}, floats(x, 0.3f)));
    };
    // Reflection about zero makes c and -c the same position, so both must agree to the last bit
    // and not merely closely.
    EXPECT_EQ(r(c), r(-c)) << c;
  }
  // The same holds about 1: 1.25 and 0.75 both lie 0.25 away from it.
  EXPECT_EQ(hex(read(*image.desc(), {Dim::d2, 'f', 'f', 28}, floats(1.25f, 0.3f))),
            hex(read(*image.desc(), {Dim::d2, 'f', 'f', 28}, floats(0.75f, 0.3f))));
}

TEST(LinearRead, OneTexelAxesInterpolateOnlyAgainstTheBorder) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 1, .height = 1});
  scatter(image);
  const auto T = [&](int k) { return snorm(image.pixel(0)[k]); };
  // With one texel, both indices end up at 0 under these modes, so p equals q and p + w (q - p) is
  // p for any weight. The texel must therefore come back exactly, from a single load.
  for (const unsigned mode : {18u, 26u, 27u, 28u})
    for (const float x : {0.1f, 0.3f, 0.5f, 0.77f}) {
      Access access;
      const Lanes r = read(*image.desc(), {Dim::d2, 'f', 'f', mode}, floats(x, x), &access);
      EXPECT_EQ(hex(r), hex(float_lanes(T))) << mode << " " << x;
      EXPECT_EQ(access.texels.size(), 1u);
    }
  const auto clamp = [&](float x) {
    return hex(read(*image.desc(), {Dim::d2, 'f', 'f', 17}, floats(x, 0.5f)));
  };
  // Under clamp, x = 0.25 gives -0.25: the border is first and the texel second, with weight 0.75.
  // On the next line x = 0.75 gives 0.25, which puts the texel first and the border second.
  EXPECT_EQ(clamp(0.25f), hex(float_lanes([&](int k) { return lerp(0.0f, T(k), 0.75f); })));
  EXPECT_EQ(clamp(0.75f), hex(float_lanes([&](int k) { return lerp(T(k), 0.0f, 0.25f); })));
  EXPECT_EQ(clamp(0.5f), hex(float_lanes(T)));
  // Here x - 0.5 is 1.0, already past the only texel, so both neighbours are border.
  EXPECT_EQ(clamp(1.5f), hex(kZero));
}

TEST(LinearRead, UnusedLanesChangeNothing) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 3});
  scatter(image);
  // The copy still points at the same pixels. Only the third and fourth lanes of size and
  // max_coord are spoiled, which a 2D read must not look at; the coordinate gets NaN and infinity
  // in those lanes as well.
  ImageDescriptor odd = *image.desc();
  odd.size[2] = kNaN;
  odd.size[3] = -5.0f;
  odd.max_coord[2] = -7;
  odd.max_coord[3] = 99;
  // These are the eight linear modes. Repeat and mirrored appear only as 27 and 28, with
  // normalized coordinates, which start at 24.
  for (unsigned mode : {16u, 17u, 18u, 24u, 25u, 26u, 27u, 28u}) {
    const float x = mode >= 24 ? 0.3f : 1.2f;
    EXPECT_EQ(hex(read(*image.desc(), {Dim::d2, 'f', 'f', mode}, floats(x, 0.7f))),
              hex(read(odd, {Dim::d2, 'f', 'f', mode}, floats(x, 0.7f, kNaN, -kInf))))
        << mode;
  }
}

// ---- The 1D linear clamp reads --------------------------------------------------

TEST(OneDimensionalClampRead, InterpolatesAlongXInRowZero) {
  for (const bool zero_pitch : {false, true}) {
    Image image(ImageSpec{.kind = ImageKind::image1d, .width = 4, .zero_row_pitch = zero_pitch});
    scatter(image);
    const auto T = [&](int x, int k) { return snorm(image.pixel(x)[k]); };
    // The d1 read takes its row from lane 1: 0.5 gives row 0, while 0.0 gives row -1. The latter
    // is right only with a row pitch of 0, where each row has the same address.
    const float row = zero_pitch ? 0.0f : 0.5f;  // both conventions for 1D images
    const auto r = [&](unsigned mode, float x, Access* access = nullptr) {
      return hex(read(*image.desc(), {Dim::d1, 'f', 'f', mode}, floats(x, row), access));
    };
    EXPECT_EQ(r(17, 0.5f), hex(float_lanes([&](int k) { return T(0, k); })));
    EXPECT_EQ(r(17, 0.0f), hex(float_lanes([&](int k) { return 0.5f * T(0, k); })));
    EXPECT_EQ(r(17, 4.0f), hex(float_lanes([&](int k) { return 0.5f * T(3, k); })));
    // x = 1.75 gives 1.25, so texels 1 and 2 are mixed with weight 0.25.
    EXPECT_EQ(r(17, 1.75f), hex(float_lanes([&](int k) { return lerp(T(1, k), T(2, k), 0.25f); })));
    // Dividing by 4 and multiplying by the extent 4 are both exact in binary, so the two modes
    // must agree in every bit.
    EXPECT_EQ(r(25, 1.75f / 4), r(17, 1.75f));
    // NaN belongs in this list: the 1D clamp read turns it into the border colour, whereas the 2D
    // clamp cases above expect NaN for a NaN x.
    for (const float x : {kNaN, kInf, -kInf, -0.5f, 4.5f, 3e9f}) {
      // Both reads below append to the same record, which must still be empty after the pair.
      Access access;
      EXPECT_EQ(r(17, x, &access), hex(kZero)) << x;
      EXPECT_EQ(r(25, x / 4, &access), hex(kZero)) << x;
      EXPECT_TRUE(access.texels.empty());
    }
    // The 2D reads of a 1D image give the same under both conventions.
    for (const unsigned mode : {16u, 18u, 24u, 26u, 27u, 28u}) {
      const float x = mode < 24 ? 1.2f : 0.3f;
      // At these modes read() treats d1 as d2. With a row pitch of 0, lane 1 = 0.0 names rows that
      // share one address, so the result has to equal the read at the row centre 0.5.
      EXPECT_EQ(r(mode, x), hex(read(*image.desc(), {Dim::d2, 'f', 'f', mode}, floats(x, 0.5f))))
          << mode;
    }
  }
}

// ---- Reads of 3D images ----------------------------------------------------------

TEST(VolumeRead, NearestAndIntegerIndicesOfA4x3x2Image) {
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 4, .height = 3, .depth = 2});
  code_coordinates(image);
  // The z axis has two slices. 1.9999999f is the float just below 2 and stays in slice 1, while
  // 2.0 is outside under clamp. Repeat takes -0.25 to 0.75, hence slice 1, but -1e-10 plus 1
  // rounds to 1.0, which wraps to slice 0. Mirrored takes 1.25 to 0.75 and 3.0 to 1.0, both slice
  // 1. NaN selects the last slice, except under clamp, where it gives the border.
  const struct {
    unsigned mode;
    Lanes c;
    char coord;
    Hit expected;
  } cases[] = {
      {1, floats(1.5f, 1.5f, 2.0f), 'f', kBorder},
      {1, floats(1.5f, 1.5f, 1.9999999f), 'f', at(1, 1, 1)},
      {1, floats(1.5f, 1.5f, -0.0f), 'f', at(1, 1, 0)},
      {1, floats(1.5f, 1.5f, kNaN), 'f', kBorder},
      {1, floats(1.5f, 1.5f, 0.5f, kNaN), 'f', at(1, 1, 0)},
      {10, floats(0.5f, 0.5f, kNaN), 'f', at(2, 1, 1)},
      {10, floats(0.5f, 0.5f, -kInf), 'f', at(2, 1, 0)},
      {8, floats(0.5f, 0.5f, 1.0f), 'f', at(2, 1, 1)},
      {8, floats(0.5f, 0.5f, kNaN), 'f', at(2, 1, 1)},
      {11, floats(0.5f, 0.5f, -0.25f), 'f', at(2, 1, 1)},
      {11, floats(0.5f, 0.5f, -1e-10f), 'f', at(2, 1, 0)},
      {12, floats(0.5f, 0.5f, 1.25f), 'f', at(2, 1, 1)},
      {12, floats(0.5f, 0.5f, 3.0f), 'f', at(2, 1, 1)},
      {1, ints(0, 0, 2), 'i', kBorder},
      {1, ints(0, 0, -1), 'i', kBorder},
      {1, ints(3, 2, 1, kIntMin), 'i', at(3, 2, 1)},
      {2, ints(9, -3, 5), 'i', at(3, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << hex(c.c));
    EXPECT_EQ(locate(image, {Dim::d3, 'i', c.coord, c.mode}, c.c), c.expected);
  }
}

TEST(VolumeRead, SlicePitchBeyondTheSliceLeavesTheGapUnread) {
  Image image(ImageSpec{
      .kind = ImageKind::image3d, .width = 2, .height = 2, .depth = 2, .slice_pitch = 64});
  const auto* data = static_cast<const unsigned char*>(image.desc()->data);
  Access access;
  read(*image.desc(), {Dim::d3, 'u', 'f', 0}, floats(1.5f, 1.5f, 1.5f), &access);
  ASSERT_EQ(access.texels.size(), 1u);
  // One texel is 4 bytes, one row 8 and one slice the 64 given in the spec, so the address is data
  // + 76. Tightly packed slices would be only 16 bytes apart.
  EXPECT_EQ(access.texels[0], data + 4 + 8 + 64);
}

TEST(VolumeRead, TrilinearWorkedExampleInterpolatesXThenYThenZ) {
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 2, .height = 2, .depth = 2});
  // Only red varies, so one channel carries the whole check and the other three must be exactly
  // zero.
  const int red[2][2][2] = {{{64, 10}, {69, -7}}, {{107, 92}, {-76, 26}}};  // [z][y][x]
  image.fill([&](int x, int y, int z, int c) { return c == 0 ? red[z][y][x] : 0; });
  for (const unsigned mode : {16u, 17u, 18u, 24u, 25u, 26u}) {
    // The normalized coordinates are half the others because each extent is 2. The weights are
    // about 0.44, 0.28 and 0.32: slice 0 comes to 38.93 and slice 1 to 63.57, which mix to 46.82,
    // or 0.3686 after division by 127. The expected bits fix the rounding too, so the axis order
    // matters.
    const Lanes c = mode < 24 ? floats(0.94f, 0.78f, 0.82f) : floats(0.47f, 0.39f, 0.41f);
    Access access;
    EXPECT_EQ(hex(read(*image.desc(), {Dim::d3, 'f', 'f', mode}, c, &access)),
              "3EBCBCFE 00000000 00000000 00000000")
        << mode;
    EXPECT_EQ(access.texels.size(), 8u);
  }
}

TEST(VolumeRead, TrilinearBorderPathAndNaN) {
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 3, .height = 2, .depth = 2});
  scatter(image);
  const auto T = [&](int x, int y, int z, int k) { return snorm(image.pixel(x, y, z)[k]); };
  const auto r = [&](unsigned mode, Lanes c, Access* access = nullptr) {
    return read(*image.desc(), {Dim::d3, 'f', 'f', mode}, c, access);
  };
  EXPECT_EQ(hex(r(17, floats(0.5f, 0.5f, 0.5f))),
            hex(float_lanes([&](int k) { return T(0, 0, 0, k); })));
  // x = 0.0 puts the border first with weight 0.5, while y and z are at centres and add no further
  // factor.
  EXPECT_EQ(hex(r(17, floats(0.0f, 1.5f, 1.5f))),
            hex(float_lanes([&](int k) { return 0.5f * T(0, 1, 1, k); })));
  // x = 2.75 gives 2.25: texel 2 keeps weight 0.75 and its neighbour, column 3, is border.
  EXPECT_EQ(hex(r(17, floats(2.75f, 0.5f, 1.5f))),
            hex(float_lanes([&](int k) { return 0.75f * T(2, 0, 1, k); })));
  // A corner of the image: one texel inside, weighted on all three axes.
  EXPECT_EQ(hex(r(17, floats(3.0f, 2.0f, 2.0f))),
            hex(float_lanes([&](int k) { return 0.5f * (0.5f * (0.5f * T(2, 1, 1, k))); })));
  Access access;
  EXPECT_EQ(hex(r(17, floats(1.0f, 1.0f, 1.0f), &access)), hex(float_lanes([&](int k) {
              // Every axis sits midway between its two centres, so all eight texels count. The
              // lambdas spell out the order, x within a row, then y within a slice, then z, since
              // another order can round differently.
              const auto row = [&](int y, int z) {
                return lerp(T(0, y, z, k), T(1, y, z, k), 0.5f);
              };
              const auto slice = [&](int z) { return lerp(row(0, z), row(1, z), 0.5f); };
              return lerp(slice(0), slice(1), 0.5f);
            })));
  EXPECT_EQ(access.texels.size(), 8u);
  // An axis whose neighbours are both outside, or carry no weight, gives plain zero without a
  // load; x = -0.5 is the exact limit, with index -1 and weight 0. A NaN in x does not change this
  // when z is outside.
  for (const Lanes& c :
       {floats(kInf, 0.5f, 0.5f), floats(0.5f, -kInf, 0.5f), floats(0.5f, 0.5f, 3e9f),
        floats(kNaN, 0.5f, kInf), floats(kNaN, 0.5f, 10.0f), floats(-0.5f, 0.5f, 0.5f)}) {
    Access none;
    EXPECT_EQ(hex(r(17, c, &none)), hex(kZero)) << hex(c);
    EXPECT_TRUE(none.texels.empty()) << hex(c);
  }
  // With the other axes inside, a NaN on any axis reaches the result. The last entry shows that a
  // NaN in z also prevails over infinite x and y, the reverse of the NaN x with an outside z
  // above.
  for (const Lanes& c : {floats(kNaN, 0.5f, 0.5f), floats(0.5f, kNaN, 0.5f),
                         floats(0.5f, 0.5f, kNaN), floats(kInf, kInf, kNaN)})
    EXPECT_TRUE(all_nan(r(17, c))) << hex(c);
  // clamp_edge takes NaN to the last texel and -inf to the first on each axis.
  EXPECT_EQ(hex(r(18, floats(kNaN, -kInf, kInf))),
            hex(float_lanes([&](int k) { return T(2, 0, 1, k); })));
}

// ---- The layer rule and the reads of array images ---------------------------------

TEST(LayerRule, LayerTableThroughEveryKindOfArrayRead) {
  Image image(ImageSpec{.kind = ImageKind::array2d, .width = 5, .height = 3, .depth = 4});
  code_coordinates(image);
  // The layer is the nearest integer with ties going to the even one, then limited to 0 to 3: 0.5
  // gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4, limited to 3. 2^31 does not fit a signed
  // 32-bit integer and must still give the last layer. NaN does so as well.
  const struct {
    float z;
    int layer;
  } layers[] = {{0.5f, 0},       {0.50000006f, 1}, {1.5f, 2},  {2.5f, 2},  {3.5f, 3},
                {3.4999998f, 3}, {-0.3f, 0},       {-0.5f, 0}, {-0.6f, 0}, {-0.0f, 0},
                {1e10f, 3},      {-1e10f, 0},      {kNaN, 3},  {kInf, 3},  {-kInf, 0},
                {8388607.5f, 3}, {0x1p31f, 3},     {0.75f, 1}, {3.0f, 3}};
  for (const auto& l : layers) {
    SCOPED_TRACE(testing::Message() << "z " << l.z);
    // Unnormalized and normalized nearest reads: z is never scaled.
    EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'f', 1}, floats(0.3f, 0.3f, l.z)), at(0, 0, l.layer));
    // x = 0.1 * 5 = 0.5 is column 0 and y = 0.5 * 3 = 1.5 is row 1. A layer coordinate scaled by
    // the depth of 4 would turn 0.75 into 3 instead of 1.
    EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'f', 9}, floats(0.1f, 0.5f, l.z)), at(0, 1, l.layer));
    EXPECT_EQ(locate(image, {Dim::arr2, 'u', 'f', 12}, floats(0.1f, 0.5f, l.z)), at(0, 1, l.layer));
    // Linear reads, 2D-array and 1D-array, at a texel centre.
    for (const unsigned mode : {16u, 17u, 18u}) {
      Access access;
      const Lanes r =
          read(*image.desc(), {Dim::arr2, 'f', 'f', mode}, floats(2.5f, 1.5f, l.z), &access);
      // Blue stores 30 plus the layer, so this one channel shows which layer was read; the address
      // check below confirms it.
      EXPECT_EQ(r.bits[2], bits(snorm(static_cast<std::int8_t>(30 + l.layer))));
      ASSERT_EQ(access.texels.size(), 1u);
      EXPECT_EQ(access.texels[0], image.pixel(2, 1, l.layer));
    }
  }
}

TEST(LayerRule, IntegerCoordinatesOfAnArrayImage) {
  Image image(ImageSpec{.kind = ImageKind::array2d, .width = 5, .height = 3, .depth = 4});
  code_coordinates(image);
  // The layer index is limited to 0 to 3 even under clamp, where 7 gives layer 3 and -7 gives
  // layer 0, while an x of 5 or -1 gives the border.
  const struct {
    unsigned mode;
    Lanes c;
    Hit expected;
  } cases[] = {
      {1, ints(2, 1, 7), at(2, 1, 3)},       {1, ints(5, 1, 0), kBorder},
      {1, ints(-1, 0, 0), kBorder},          {1, ints(0, 0, -7), at(0, 0, 0)},
      {2, ints(kIntMax, 1, 0), at(4, 1, 0)}, {2, ints(kIntMin, kIntMax, 9), at(0, 2, 3)},
      {2, ints(1, 1, kIntMin), at(1, 1, 0)}, {0, ints(1, 1, -1), at(1, 1, 0)},
      {0, ints(1, 1, 9), at(1, 1, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << hex(c.c));
    EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'i', c.mode}, c.c), c.expected);
  }
  // clamp_none bounds the layer by max_coord alone.
  image.mutable_desc()->size[2] = kNaN;
  EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'i', 0}, ints(1, 1, 9)), at(1, 1, 3));
}

TEST(LayerRule, NearestColumnsOfAFiveTexelWideArrayImage) {
  Image image(ImageSpec{.kind = ImageKind::array2d, .width = 5, .height = 3, .depth = 4});
  code_coordinates(image);
  // Clamp separates -0.0, which is column 0, from -1e-10, which is outside. Repeat sends both 1.0
  // and -1e-10 to column 0, but 0.99999994, the float just below 1, to column 4. Mirrored turns
  // around at whole numbers: 1.0 and 3.0 give the last column, 2.0 the first.
  const struct {
    unsigned mode;
    float x;
    int column;
  } cases[] = {{0, kNaN, 4},     {8, kNaN, 4},    {8, 1.0f, 4},         {0, -0.5f, 0},
               {10, 1.0f, 4},    {10, kNaN, 4},   {10, -kInf, 0},       {2, 5.0f, 4},
               {1, -0.0f, 0},    {1, 4.99f, 4},   {1, -1e-10f, kOut},   {1, 5.0f, kOut},
               {1, kNaN, kOut},  {1, kInf, kOut}, {1, -kInf, kOut},     {9, 1.0f, kOut},
               {11, -1e-10f, 0}, {11, 1.0f, 0},   {11, 0.99999994f, 4}, {11, 1.2f, 1},
               {12, 1.0f, 4},    {12, 2.0f, 0},   {12, 3.0f, 4},        {12, -0.1f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " x " << c.x);
    const float y = c.mode >= 8 ? 0.5f : 1.5f;  // row 1 either way
    // Lane 2 is 2.0 throughout, so each hit must lie in layer 2.
    const Hit expected = c.column == kOut ? kBorder : at(c.column, 1, 2);
    EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'f', c.mode}, floats(c.x, y, 2.0f)), expected);
  }
  // The layer never gives the border colour.
  EXPECT_EQ(locate(image, {Dim::arr2, 'i', 'f', 1}, floats(0.3f, 0.3f, -7.0f)), at(0, 0, 0));
}

TEST(LayerRule, OneDimensionalArrayImageReadsRowZeroInEveryMember) {
  Image image(ImageSpec{.kind = ImageKind::array1d, .width = 5, .depth = 4});
  code_coordinates(image);
  for (const ReadFunction& fn : single_read_functions()) {
    if (fn.dim != Dim::arr2 || fn.result != 'i') continue;
    SCOPED_TRACE(testing::Message() << "mode " << fn.sampler_mode << " coord " << fn.coord);
    if (fn.coord == 'i') {
      // The layer stays in lane 2 for 1D-array images as well; lane 1 is the row and is 0.
      EXPECT_EQ(locate(image, fn, ints(3, 0, 1)), at(3, 0, 1));
    } else {
      // 0.7 * 5 = 3.5, so both coordinate kinds aim at the centre of column 3.
      EXPECT_EQ(locate(image, fn, floats(fn.sampler_mode >= 8 ? 0.7f : 3.5f, 0.5f, 1.0f)),
                at(3, 0, 1));
    }
  }
}

TEST(OneDimensionalArrayClampRead, RowZeroWhateverLaneOneHolds) {
  Image image(ImageSpec{.kind = ImageKind::array1d, .width = 4, .depth = 3});
  scatter(image);
  // The layer that the fixed coordinate 2.0 selects. Being the last of three, it differs from
  // layer 0, so a read that ignored lane 2 would fail.
  const int k = 2;
  const auto T = [&](int x, int c) { return snorm(image.pixel(x, 0, k)[c]); };
  const auto r = [&](unsigned mode, float x, float y, Access* access = nullptr) {
    return hex(read(*image.desc(), {Dim::arr1, 'f', 'f', mode}, floats(x, y, 2.0f), access));
  };
  // Unlike the d1 clamp read, which derives its row from lane 1, the arr1 clamp read must ignore
  // that lane even when it holds NaN or infinity.
  for (const float y : {0.5f, 0.0f, kNaN, kInf, -7.0f, 1e9f}) {
    SCOPED_TRACE(testing::Message() << "y " << y);
    EXPECT_EQ(r(17, 0.5f, y), hex(float_lanes([&](int c) { return T(0, c); })));
    EXPECT_EQ(r(17, 0.0f, y), hex(float_lanes([&](int c) { return 0.5f * T(0, c); })));
    // x = 4.0 gives 3.5: texel 3 comes first and the border second, each with half the weight.
    EXPECT_EQ(r(17, 4.0f, y), hex(float_lanes([&](int c) { return lerp(T(3, c), 0.0f, 0.5f); })));
    EXPECT_EQ(r(17, 2.25f, y),
              hex(float_lanes([&](int c) { return lerp(T(1, c), T(2, c), 0.75f); })));
    EXPECT_EQ(r(25, 2.25f / 4, y), r(17, 2.25f, y));
    // As with the 1D clamp read, NaN ends as the border colour, and none of these coordinates may
    // load a texel.
    for (const float x : {-0.5f, 4.5f, kNaN, kInf, -kInf, 3e9f}) {
      Access access;
      EXPECT_EQ(r(17, x, y, &access), hex(kZero)) << x;
      EXPECT_EQ(r(25, x / 4, y, &access), hex(kZero)) << x;
      EXPECT_TRUE(access.texels.empty()) << x;
    }
  }
}

TEST(OneDimensionalArrayClampRead, OneTexelWide) {
  Image image(ImageSpec{.kind = ImageKind::array1d, .width = 1, .depth = 2});
  scatter(image);
  const auto T = [&](int c) { return snorm(image.pixel(0, 0, 1)[c]); };
  // Layer coordinate 1.0 selects the second layer, the one T reads from.
  const auto r = [&](float x) {
    return hex(read(*image.desc(), {Dim::arr1, 'f', 'f', 17}, floats(x, 0.5f, 1.0f)));
  };
  // With a single column one neighbour is always border: 0.25 puts it first, 0.75 puts it second,
  // and 0.5 falls on the centre and returns the texel itself.
  EXPECT_EQ(r(0.25f), hex(float_lanes([&](int c) { return lerp(0.0f, T(c), 0.75f); })));
  EXPECT_EQ(r(0.75f), hex(float_lanes([&](int c) { return lerp(T(c), 0.0f, 0.25f); })));
  EXPECT_EQ(r(0.5f), hex(float_lanes(T)));
}

TEST(OneDimensionalArrayImage, TwoDimensionalArrayReadsAgreeUnderBothConventions) {
  Image tight(ImageSpec{.kind = ImageKind::array1d, .width = 4, .depth = 3});
  Image zero_pitch(
      ImageSpec{.kind = ImageKind::array1d, .width = 4, .depth = 3, .zero_row_pitch = true});
  scatter(tight);
  scatter(zero_pitch);
  for (const unsigned mode : {16u, 18u, 24u, 26u, 27u, 28u}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    const float x = mode < 24 ? 1.3f : 0.3f;
    // The reference value: lane 1 at the row centre gives row 0 with no weight on any other row.
    // Away from modes 17 and 25, read() takes arr1 as arr2.
    const Lanes centre = read(*tight.desc(), {Dim::arr1, 'f', 'f', mode}, floats(x, 0.5f, 1.0f));
    // Lane 1 = 0.0 gives row indices other than 0 alone, but with a row pitch of 0 they share row
    // 0's address, so mixing them returns the same value.
    EXPECT_EQ(hex(read(*zero_pitch.desc(), {Dim::arr1, 'f', 'f', mode}, floats(x, 0.0f, 1.0f))),
              hex(centre));
    if (mode == 16 || mode == 24) continue;  // clamp_none needs row_pitch 0 for lane 1 = 0
    // The edge-like and repeat modes read row 0 alone at lane 1 = 0, whatever row_pitch is.
    Access access;
    EXPECT_EQ(hex(read(*tight.desc(), {Dim::arr2, 'f', 'f', mode}, floats(x, 0.0f, 1.0f), &access)),
              hex(centre));
    // x = 1.3 unnormalized and 0.3 * 4 = 1.2 both lie between the centres of columns 0 and 1, so
    // these two texels of layer 1 are the only ones allowed.
    for (const void* texel : access.texels)
      EXPECT_TRUE(texel == tight.pixel(0, 0, 1) || texel == tight.pixel(1, 0, 1));
  }
}

// ---- No read leaves the image ---------------------------------------------------

TEST(Bounds, ClampAndClampEdgeReadOnlyTexelsInsideTheImage) {
  // Covers both ends of axes of extent 3, 2 and 2, points on and between centres, and values
  // beyond the signed 32-bit range. The same numbers go to normalized reads, where most of them
  // lie far outside.
  const float values[] = {-kInf, -1e10f, -3e9f, -1.5f, -0.5f, -0.25f, -0.0f,
                          0.0f,  0.25f,  0.5f,  1.0f,  1.5f,  2.5f,   2.75f,
                          3.0f,  3.25f,  3.5f,  4.5f,  3e9f,  kInf,   kNaN};
  const struct {
    ImageKind kind;
    Dim dim;
    int axes;  // coordinate lanes swept
  } kinds[] = {{ImageKind::image2d, Dim::d2, 2},
               {ImageKind::image3d, Dim::d3, 3},
               {ImageKind::array2d, Dim::arr2, 3},
               {ImageKind::image1d, Dim::d1, 1},
               {ImageKind::array1d, Dim::arr1, 3}};
  for (const auto& kind : kinds)
    for (const Guard guard : {Guard::image_at_start, Guard::image_at_end}) {
      Image image(
          ImageSpec{.kind = kind.kind, .width = 3, .height = 2, .depth = 2, .guard = guard});
      scatter(image);
      const std::set<const void*> inside = texel_addresses(image);
      for (const ReadFunction& fn : single_read_functions()) {
        // Dropping the higher bits leaves the address mode: 17 and 25 give 1, clamp, while 18 and
        // 26 give 2, clamp to edge.
        const unsigned address = fn.sampler_mode & 7;
        if (fn.dim != kind.dim || fn.coord != 'f' || (address != 1 && address != 2)) continue;
        for (const float x : values)
          for (const float y : values)
            for (const float z : values) {
              // A lane that is not swept runs with its first value only, so the 2D reads make 21 *
              // 21 = 441 combinations instead of 9261.
              if (kind.axes < 2 && y != values[0]) continue;
              if (kind.axes < 3 && z != values[0]) continue;
              // The d1 clamp read uses lane 1 for its row, so that lane is held at the centre of
              // row 0. The arr1 read ignores the lane and can take the swept value.
              const float row = kind.axes < 2 ? 0.5f : y;
              Access access;
              read(*image.desc(), fn, floats(x, row, z), &access);
              for (const void* texel : access.texels)
                ASSERT_TRUE(inside.count(texel))
                    << "mode " << fn.sampler_mode << " " << x << " " << y << " " << z;
            }
      }
    }
}

// ---- Texel addresses ----------------------------------------------------------

TEST(TexelAddress, RowIndexIsSignExtended) {
  // The 1D clamp read takes row -1 from lane 1 = 0: one row pitch before data.
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 4, .height = 2});
  scatter(image);
  ImageDescriptor desc = *image.desc();
  // The descriptor starts at the second row and claims a height of 1, so row -1 is still real
  // memory of this image and the load can be made.
  desc.data = image.pixel(0, 1);
  desc.max_coord[1] = 0;
  desc.size[1] = 1.0f;
  Access access;
  // Lane 1 = 0.0 gives -0.5, whose floor is -1. Widened without its sign, that index would become
  // 4294967295 rows forward instead of one row back.
  read(desc, {Dim::d1, 'f', 'f', 17}, floats(2.5f, 0.0f), &access);
  ASSERT_EQ(access.texels.size(), 1u);
  EXPECT_EQ(access.texels[0], image.pixel(2, 0));
}

TEST(TexelAddress, ThirtyTwoBitX86UsesTheLowHalfOfEachPitch) {
#if defined(__i386__)
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 3, .height = 2, .depth = 2});
  ImageDescriptor desc = *image.desc();
  // Adding a multiple of 2^32 leaves the low 32 bits of each pitch as they were, so the addresses
  // must not move.
  desc.row_pitch += std::int64_t{1} << 32;
  desc.slice_pitch += std::int64_t{5} << 32;
  Access access;
  read(desc, {Dim::d3, 'f', 'f', 16}, floats(1.0f, 1.0f, 1.0f), &access);
  ASSERT_EQ(access.texels.size(), 8u);
  // Loads are recorded along x, then y, then z, so the last of the eight is the far corner (1, 1,
  // 1) and depends on both pitches.
  EXPECT_EQ(access.texels[7], image.pixel(1, 1, 1));
  EXPECT_EQ(access.texels[0], image.pixel(0, 0, 0));
#else
  GTEST_SKIP() << "x86-64 multiplies the whole 64-bit pitches";
#endif
}

TEST(TexelAddress, FirstIndexOfALongAxisStaysOnTheAxis) {
  // An axis of 2^24 + 2 texels: at its upper edge t = s - 0.5 rounds to s, so
  // the first index would be max_coord + 1.
  constexpr int width = (1 << 24) + 2;
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = width, .height = 1});
  // The two end texels get different bytes, so the result tells which end was read as well as the
  // address does.
  const std::int8_t last[4] = {1, 2, 3, 4};
  const std::int8_t first[4] = {-5, -6, -7, -8};
  std::memcpy(image.pixel(width - 1), last, 4);
  std::memcpy(image.pixel(0), first, 4);
  // Clamp to edge and mirrored bring the index back to the last texel, repeat wraps it to 0, and
  // clamp treats it as outside and returns zero without a load.
  const struct {
    unsigned mode;
    float x;
    int texel;  // -1: none
  } cases[] = {{18, static_cast<float>(width), width - 1},
               {26, 1.0f, width - 1},
               {28, 1.0f, width - 1},
               {27, -1e-10f, 0},
               {17, static_cast<float>(width), -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Access access;
    const Lanes r = read(*image.desc(), {Dim::d2, 'f', 'f', c.mode}, floats(c.x, 0.5f), &access);
    if (c.texel < 0) {
      EXPECT_EQ(hex(r), hex(kZero));
      EXPECT_TRUE(access.texels.empty());
      continue;
    }
    ASSERT_EQ(access.texels.size(), 1u);
    EXPECT_EQ(access.texels[0], image.pixel(c.texel));
    const std::int8_t* bytes = c.texel == 0 ? first : last;
    EXPECT_EQ(hex(r), hex(float_lanes([&](int k) { return snorm(bytes[k]); })));
  }
}

// ---- The interface --------------------------------------------------------------

TEST(Interface, LanesMatchComparesBitsAndAcceptsAnyNaNForFloats) {
  const Lanes one = floats(1.0f, -0.0f, 2.0f, kNaN);
  Lanes other_nan = one;
  // Also a NaN, but with the sign bit set and a different payload.
  other_nan.bits[3] = 0xFFC00001u;
  Lanes plus_zero = one;
  plus_zero.bits[1] = 0;
  Lanes number = one;
  number.bits[3] = bits(1.0f);
  EXPECT_TRUE(lanes_match(one, one, true));
  EXPECT_TRUE(lanes_match(one, other_nan, true));
  // For integer results the lanes are plain numbers, so the NaN allowance must not apply and the
  // differing bits count.
  EXPECT_FALSE(lanes_match(one, other_nan, false));
  // The NaN allowance does not loosen anything else: -0.0 and +0.0 compare equal as floats but
  // have different bits.
  EXPECT_FALSE(lanes_match(one, plus_zero, true));
  EXPECT_FALSE(lanes_match(one, number, true));
  // The check runs in both directions, since a NaN on one side only is a mismatch whichever side
  // holds it.
  EXPECT_FALSE(lanes_match(number, one, true));
}

TEST(Interface, EverySingleReadOfTheTablesOnce) {
  // 2D, 3D and array images: 33 nearest and integer-coordinate reads and 8
  // linear ones each; 1D and 1D-array images: the two linear clamp reads.
  const std::vector<ReadFunction> functions = single_read_functions();
  // That is 123 reads for the three shared dimension words and 4 clamp reads, 127 in all; a change
  // to the set of legal modes has to change this sum too.
  EXPECT_EQ(functions.size(), 3u * (33 + 8) + 2 + 2);
  // One 2 x 2 x 2 image serves every dimension word, as each read uses only the descriptor lanes
  // it needs.
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 2, .height = 2, .depth = 2});
  scatter(image);
  for (const ReadFunction& fn : functions) {
    Access access;
    // Both coordinates lie inside the image for each read, so none may answer with the border
    // alone; at least one load proves that read() knows the function, as an unknown one aborts.
    read(*image.desc(), fn, fn.coord == 'f' ? floats(0.5f, 0.5f, 0.5f) : ints(1, 1, 1), &access);
    EXPECT_GE(access.texels.size(), 1u);
  }
}

}  // namespace
}  // namespace pikta::reference
