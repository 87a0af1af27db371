// The array writes of both layouts: a run of adjacent pixels of a row, the
// pixels before the first 16-byte boundary stored singly (lower bound of the
// clamp first), then groups of four (the build's group order), then the rest
// singly.  A NaN channel in every pixel shows which pixels were grouped.  The
// source arrays end at a guard page, so reading past `count` faults.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cfenv>
#include <string>

#include "tests/pixel/write_model.h"
#include "tests/support/elf_symbols.h"
#include "tests/support/layouts.h"
#include "tests/support/variants.h"

namespace pikta::test::write_model {
namespace {

using host::Guard;
using host::ImageSpec;
using host::Layout;

// Float arrays that end where a PROT_NONE page begins; each starts 16-byte
// aligned, as the array writes require.
class GuardedFloats {
 public:
  GuardedFloats() {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<unsigned char*>(
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base_ == MAP_FAILED) std::abort();
    mprotect(base_ + page_, page_, PROT_NONE);
  }
  ~GuardedFloats() { munmap(base_, 2 * page_); }
  GuardedFloats(const GuardedFloats&) = delete;
  GuardedFloats& operator=(const GuardedFloats&) = delete;

  // Room for n floats, as close to the guard page as the alignment allows.
  float* last(std::size_t n) {
    const std::size_t bytes = (4 * n + 15) / 16 * 16;
    return reinterpret_cast<float*>(base_ + page_ - bytes);
  }

 private:
  std::size_t page_;
  unsigned char* base_;
};

// The colours of one run, in both source layouts.
class Sources {
 public:
  explicit Sources(const std::vector<Color>& colors) : count_(colors.size()) {
    pixels_ = pixel_major_.last(4 * count_);
    for (int c = 0; c < 4; ++c) channel_[c] = channel_major_[c].last(count_);
    for (std::size_t i = 0; i < count_; ++i)
      for (int c = 0; c < 4; ++c) {
        pixels_[4 * i + c] = colors[i][c];
        channel_[c][i] = colors[i][c];
      }
  }

  int write(host::Variant v, Layout layout, const ImageDescriptor* desc, std::intptr_t x,
            std::intptr_t y) const {
    if (layout == Layout::untransposed)
      return host::slot_function<pikta_write_array_fn>(v, layout, PIKTA_FT_WRITE_ARRAY_2D)(
          desc, x, y, count_, pixels_);
    return host::slot_function<pikta_write_array_transposed_fn>(
        v, layout, PIKTA_FTT_WRITE_ARRAY_2D)(desc, x, y, count_, channel_[0], channel_[1],
                                             channel_[2], channel_[3]);
  }

 private:
  std::size_t count_;
  GuardedFloats pixel_major_;
  GuardedFloats channel_major_[4];
  float* pixels_;
  float* channel_[4];
};

// Which pixels of a run starting at byte address `first` form groups: from
// the first pixel on a 16-byte boundary, every whole four; none when `first`
// is not a multiple of 4.
std::string grouping(std::uintptr_t first, std::size_t count) {
  std::string kinds(count, 'S');
  if (first % 4 != 0) return kinds;
  std::size_t i = 0;
  while (i < count && (first + 4 * i) % 16 != 0) ++i;
  for (; i + 4 <= count; i += 4) kinds.replace(i, 4, "GGGG");
  return kinds;
}

// Colours with a NaN in channel i % 4 of pixel i and sweep values elsewhere.
std::vector<Color> run_colors(std::size_t count, std::size_t seed) {
  static const std::vector<Color> sweep = colors_of(sweep_values());
  std::vector<Color> colors;
  for (std::size_t i = 0; i < count; ++i) {
    Color c = sweep[(seed + i) % sweep.size()];
    c[i % 4] = kNaN;
    colors.push_back(c);
  }
  return colors;
}

class ArrayWrites : public ::testing::TestWithParam<host::Variant> {};

// The rule on a few runs written out by hand.
TEST(ArrayWriteGrouping, SplitsRunsAtTheFirstBoundary) {
  const struct {
    std::uintptr_t first;
    std::size_t count;
    const char* kinds;
  } cases[] = {
      {0x1000, 0, ""},         {0x1000, 7, "GGGGSSS"},   {0x1004, 10, "SSSGGGGSSS"},
      {0x100C, 1, "S"},        {0x1008, 5, "SSSSS"},     {0x1001, 9, "SSSSSSSSS"},
      {0x1006, 8, "SSSSSSSS"}, {0x1000, 9, "GGGGGGGGS"}, {0x100C, 9, "SGGGGGGGG"},
  };
  for (const auto& c : cases) EXPECT_EQ(grouping(c.first, c.count), c.kinds) << c.first;
}

// Every data alignment mod 16, counts 0 to 9, both layouts: the bytes of the
// model for each pixel by its kind (a NaN stores 127 in the groups of SSE41
// and AVX10, -127 everywhere else), nothing outside the run touched, the
// return value 1.
TEST_P(ArrayWrites, EveryAlignmentAndCountMatchesTheModel) {
  const Clamp group_order = group_clamp(GetParam());
  std::size_t seed = 0;
  for (std::size_t offset = 0; offset < 16; ++offset) {
    for (std::size_t count = 0; count <= 9; ++count) {
      const std::vector<Color> colors = run_colors(count, seed++);
      const Sources sources(colors);
      for (Layout layout : kLayouts) {
        Canvas canvas(offset_image(13, 3, offset));
        const int x = 2, y = 1;
        const auto first = reinterpret_cast<std::uintptr_t>(canvas.pixel(x, y));
        const std::string kinds = grouping(first, count);
        EXPECT_EQ(sources.write(GetParam(), layout, canvas.desc(), x, y), 1);
        for (std::size_t i = 0; i < count; ++i) {
          const Clamp order = kinds[i] == 'G' ? group_order : Clamp::lower_first;
          canvas.expect(x + static_cast<int>(i), y, float_pixel(colors[i], order));
        }
        ASSERT_TRUE(canvas.check()) << layout_name(layout) << ", first pixel at " << first % 16
                                    << " mod 16, count " << count << ", kinds " << kinds;
      }
    }
  }
}

// Runs that start right after a guard page and end right before one.
TEST_P(ArrayWrites, StayWithinGuardedRows) {
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end}) {
    for (Layout layout : kLayouts) {
      ImageSpec image_spec;
      image_spec.width = 11;
      image_spec.height = 2;
      image_spec.guard = guard;
      Canvas canvas(image_spec);
      const std::vector<Color> colors = run_colors(11, 7);
      const Sources sources(colors);
      for (int y : {0, 1}) {
        EXPECT_EQ(sources.write(GetParam(), layout, canvas.desc(), 0, y), 1);
        const auto kinds = grouping(reinterpret_cast<std::uintptr_t>(canvas.pixel(0, y)), 11);
        for (int i = 0; i < 11; ++i)
          canvas.expect(i, y,
                        float_pixel(colors[i], kinds[i] == 'G' ? group_clamp(GetParam())
                                                               : Clamp::lower_first));
      }
      EXPECT_TRUE(canvas.check()) << layout_name(layout);
    }
  }
}

// x and y are signed integers of pointer width: with `data` moved into the
// image, negative ones reach back to the pixels before it.
TEST_P(ArrayWrites, NegativeColumnAndRowReachBackFromData) {
  const Color color = {1.0f, -1.0f, 0.0f, 0.5f};
  const Sources sources({color, color, color, color, color, color});
  for (Layout layout : kLayouts) {
    ImageSpec image_spec;
    image_spec.width = 8;
    image_spec.height = 3;
    Canvas canvas(image_spec);
    canvas.image().mutable_desc()->data = canvas.pixel(7, 2);
    EXPECT_EQ(sources.write(GetParam(), layout, canvas.desc(), -6, -1), 1);
    for (int i = 1; i < 7; ++i) canvas.expect(i, 1, {127, -127, 0, 64});
    EXPECT_TRUE(canvas.check()) << layout_name(layout);
  }
}

TEST_P(ArrayWrites, RoundInTheCurrentMode) {
  const Color color = {0.5f, with_product(2.5f), -0.5f, with_product(-1.5f)};
  const Sources sources(std::vector<Color>(9, color));
  for (Layout layout : kLayouts) {
    Canvas canvas(offset_image(10, 1, 4));  // pixels 0-2 single, 3-6 a group, 7-8 single
    {
      RoundingScope down(FE_DOWNWARD);
      sources.write(GetParam(), layout, canvas.desc(), 0, 0);
    }
    for (int i = 0; i < 9; ++i) canvas.expect(i, 0, {63, 2, -64, -2});
    EXPECT_TRUE(canvas.check()) << layout_name(layout);
  }
}

// The eight-pixel array write of either layout returns 1 and does nothing;
// the untransposed one is in no table and is found by its symbol.
TEST_P(ArrayWrites, EightPixelArrayWriteReturnsOne) {
  const auto transposed =
      transposed_slot<pikta_write8_array_fn>(GetParam(), PIKTA_FTT_WRITE8_ARRAY_2D);
  EXPECT_EQ(transposed(), 1);
  const std::string untransposed_name =
      "__write8_array_2d_fi_clamp_none_pikta_" + std::string(host::variant_name(GetParam()));
  const auto symbols = LibrarySymbols::get().named(untransposed_name);
  ASSERT_EQ(symbols.size(), 1u) << untransposed_name;
  pikta_write8_array_fn* untransposed;
  const std::uintptr_t address = symbols[0]->address;
  std::memcpy(&untransposed, &address, sizeof untransposed);
  EXPECT_EQ(untransposed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, ArrayWrites, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::write_model
