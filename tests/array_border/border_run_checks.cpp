/*
 * Makes one run through each variant and layout and compares the stored items with scalar
 * expectations computed beforehand. The border samples are computed once per run; for each layout
 * they are then kept or replaced by the integral model's items. Every combination gets a fresh
 * output and two calls, the second over a buffer full of garbage, so an item copied from old
 * contents shows up as a difference.
 */
#include "tests/array_border/border_run_checks.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/constants.h"
#include "tests/reference/border_run.h"
#include "tests/reference/integral_runs.h"
#include "tests/support/layouts.h"
#include "tests/support/variants.h"

namespace pikta::test::border {

namespace {

// A pattern no item can hold, for the second call: the output must not
// depend on what the buffer held before.
constexpr std::uint32_t kGarbage = 0x7FC0DEADu;

// Untransposed output is one plane of four words per item, otherwise four planes of one word each:
// 8 items take 32 words in one plane or 8 in each of four.
void fill_output(RunOutput& out, std::size_t items, std::uint32_t word) {
  const int planes = out.layout() == Layout::untransposed ? 1 : 4;
  const std::size_t words = out.layout() == Layout::untransposed ? 4 * items : items;
  for (int c = 0; c < planes; ++c)
    for (std::size_t i = 0; i < words; ++i) std::memcpy(out.plane(c) + i, &word, 4);
}

std::string hex(const Item& item) {
  // Four words of 8 digits, three spaces and the terminator need 36 bytes.
  char text[40];
  std::snprintf(text, sizeof text, "%08X %08X %08X %08X", item.bits[0], item.bits[1], item.bits[2],
                item.bits[3]);
  return text;
}

// The items of a run that takes an integral path, whose passes use the
// origin's weights: the integral model's in that layout.  Every other run's
// items are the border samples.
std::vector<reference::Lanes> expected_in(const host::Image& image, const RunArgs& run,
                                          Layout layout,
                                          const std::vector<reference::Lanes>& samples) {
  reference::IntegralRun integral;
  const reference::RunArgs args{
      run.start, run.count, {run.origin[0], run.origin[1]}, {run.step[0], run.step[1]}};
  if (!reference::integral_run(*image.desc(), args, layout == Layout::transposed, integral)) {
    return samples;
  }
  std::vector<reference::Lanes> items(samples.size());
  // The model's items lie flat, four floats each, so item 3 starts at float 12; copying bytes
  // keeps the exact bits.
  for (std::size_t i = 0; i < items.size(); ++i)
    std::memcpy(items[i].bits, &integral.items[4 * i], sizeof items[i].bits);
  return items;
}

}  // namespace

void expect_run_matches_model(host::Image& image, const RunArgs& run, const std::string& what) {
  const reference::RunLine line{{run.origin[0], run.origin[1], run.origin[2], run.origin[3]},
                                {run.step[0], run.step[1], run.step[2], run.step[3]}};
  const std::vector<reference::Lanes> samples =
      reference::border_run(*image.desc(), run.start, run.count, line);
  const std::size_t items = samples.size();
  const bool zero_filled =
      reference::run_wholly_in_border(*image.desc(), run.start, run.count, line);

  ImageDescriptor desc = *image.desc();
  // A zero step counts as integral, so steps (0.7, 0) keep the real constants while (0.9, 0.35)
  // lose them. The change goes into a copy because the models go on reading the image's own
  // descriptor.
  if (!integral_step(run.step[0]) && !integral_step(run.step[1])) {
    desc.write_constants = host::unreadable_constants();
  }
  const std::string context = what + ": " + describe(run);

  for (Variant variant : variants()) {
    for (Layout layout : kLayouts) {
      const std::vector<reference::Lanes> expected = expected_in(image, run, layout, samples);
      const std::string where = context + " in " + std::string(host::variant_name(variant)) +
                                " " + layout_name(layout);
      RunOutput out(layout, items);
      // The expected items are already computed here, since the model may read texels too. Access
      // returns before the first assertion, which could leave the function, and the second call
      // runs on a readable image.
      if (zero_filled) image.set_readable(false);
      const int result = call_run(variant, kMode, &desc, run, out);
      if (zero_filled) image.set_readable(true);
      EXPECT_EQ(result, 0) << where;
      ASSERT_TRUE(out.written_exactly(items)) << where;
      std::vector<Item> first(items);
      for (std::size_t i = 0; i < items; ++i) first[i] = out.item(i);

      fill_output(out, items, kGarbage);
      call_run(variant, kMode, &desc, run, out);
      for (std::size_t i = 0; i < items; ++i) {
        const Item item = out.item(i);
        // Checked before the model, so that a dependence on old contents is reported as such and
        // not as a wrong value.
        ASSERT_EQ(item, first[i]) << where << ": item " << i << " depends on the output's contents";
        const Item model = item_of(expected[i]);
        ASSERT_EQ(item, model) << where << ": item " << i << "\n  expected " << hex(model)
                               << "\n  actual   " << hex(item);
      }
    }
  }
}

}  // namespace pikta::test::border
