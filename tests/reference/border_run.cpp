// The scalar model of the linear clamp run read.  Every float operation is
// its own expression, so that each rounds once.
#include "tests/reference/border_run.h"

#include <cmath>
#include <cstring>

namespace pikta::reference {

namespace {

std::uint32_t bits_of(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

float entry_lane(const ImageDescriptor& desc, int offset, int lane) {
  float v;
  std::memcpy(&v, static_cast<const char*>(desc.read_constants) + offset + 4 * lane, 4);
  return v;
}

// One axis of an item: its two taps and its weight.
struct Taps {
  std::int32_t first;
  std::int32_t second;
  float weight;
};

// p = c - 0.5, first tap floor(p) as an integer (-2^31 where it has none),
// second tap one further unless p is whole (a NaN p is not whole).
Taps taps_of(float c) {
  const float p = c + -0.5f;
  const float f = std::floor(p);
  // A NaN fails both comparisons, and 2^31 itself is excluded because it is one past INT32_MAX.
  const bool fits = f >= -2147483648.0f && f < 2147483648.0f;
  const std::int32_t first = fits ? static_cast<std::int32_t>(f) : INT32_MIN;
  const bool whole = f == p;
  // c = 2.75 gives p = 2.25, taps 2 and 3, weight 0.25; c = 2.5 gives p = 2, tap 2 twice, weight
  // 0. An infinite or NaN c gives a NaN weight and two negative taps, which border_sample drops
  // before it uses the weight.
  return {first, whole ? first : first + 1, p - f};
}

bool outside(std::int32_t tap, std::int32_t max_coord) { return tap < 0 || tap > max_coord; }

struct Colour {
  float c[4];
};

Colour texel(const ImageDescriptor& desc, std::int32_t column, std::int32_t row, Access* access) {
  Colour colour{{0.0f, 0.0f, 0.0f, 0.0f}};
  if (outside(column, desc.max_coord[0]) || outside(row, desc.max_coord[1])) return colour;
  // data + row x (low 32 bits of row_pitch) + 4 column; rows inside are
  // never negative.
  const std::uintptr_t at =
      reinterpret_cast<std::uintptr_t>(desc.data) +
      static_cast<std::uintptr_t>(static_cast<std::uint64_t>(row) *
                                  static_cast<std::uint32_t>(desc.row_pitch)) +
      static_cast<std::uintptr_t>(column) * 4u;
  if (access) access->texels.push_back(reinterpret_cast<const void*>(at));
  std::int8_t bytes[4];
  std::memcpy(bytes, reinterpret_cast<const void*>(at), 4);
  for (int k = 0; k < 4; ++k) {
    const float product = static_cast<float>(bytes[k]) * entry_lane(desc, PIKTA_RC_SNORM_SCALE, k);
    const float minimum = entry_lane(desc, PIKTA_RC_SNORM_MIN, k);
    // With a scale of 1/127 and a minimum of -1, the byte -128 would give about -1.008 and is
    // raised to -1.
    colour.c[k] = product > minimum ? product : minimum;
  }
  return colour;
}

Colour lerp(const Colour& u, const Colour& v, float w) {
  Colour r;
  for (int k = 0; k < 4; ++k) {
    const float difference = v.c[k] - u.c[k];
    const float product = w * difference;
    r.c[k] = u.c[k] + product;
  }
  return r;
}

}  // namespace

std::vector<float> run_indices(std::int32_t start, std::uintptr_t groups) {
  std::vector<float> t(4 * groups);
  for (std::uintptr_t g = 0; g < groups; ++g) {
    for (int j = 0; j < 4; ++j) {
      const std::int32_t index = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                                           static_cast<std::uint32_t>(j));
      // The running sum can differ from converting each index: from start 67108864, where floats
      // are 8 apart, adding 4.0 in round-to-nearest gives 67108864 again, so lane 0 keeps that
      // value in every group.
      t[4 * g + j] = g == 0 ? static_cast<float>(index) : t[4 * (g - 1) + j] + 4.0f;
    }
  }
  return t;
}

Lanes border_sample(const ImageDescriptor& desc, float x, float y, Access* access) {
  const Taps cx = taps_of(x), cy = taps_of(y);
  const std::int32_t mx = desc.max_coord[0], my = desc.max_coord[1];
  // Two outside taps on one axis put all four texels outside. Leaving before the blend keeps a NaN
  // weight from turning such an item into NaN, and no load is recorded.
  const bool dead = (outside(cx.first, mx) && outside(cx.second, mx)) ||
                    (outside(cy.first, my) && outside(cy.second, my));
  Lanes lanes{{0, 0, 0, 0}};
  if (dead) return lanes;
  // All four are fetched even when an axis has the same tap twice, so `access` can hold one
  // address more than once.
  const Colour top_left = texel(desc, cx.first, cy.first, access);
  const Colour top_right = texel(desc, cx.second, cy.first, access);
  const Colour bottom_left = texel(desc, cx.first, cy.second, access);
  const Colour bottom_right = texel(desc, cx.second, cy.second, access);
  const Colour top = lerp(top_left, top_right, cx.weight);
  const Colour bottom = lerp(bottom_left, bottom_right, cx.weight);
  const Colour value = lerp(top, bottom, cy.weight);
  for (int k = 0; k < 4; ++k) lanes.bits[k] = bits_of(value.c[k]);
  return lanes;
}

bool run_wholly_in_border(const ImageDescriptor& desc, std::int32_t start, std::uintptr_t count,
                          const RunLine& line) {
  // The last requested item, not the last padding one: start 10 and count 5 give 14. It is
  // converted directly, not taken from run_indices.
  const std::int32_t last_index = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                                            static_cast<std::uint32_t>(count) - 1u);
  // Lanes 2 and 3 are tested too, so their origin, step, size and half texel matter although
  // border_sample takes only x and y.
  for (int lane = 0; lane < 4; ++lane) {
    const float first_product = static_cast<float>(start) * line.step[lane];
    const float first = first_product + line.origin[lane];
    const float last_product = static_cast<float>(last_index) * line.step[lane];
    const float last = last_product + line.origin[lane];
    // The smaller and the larger of the two, `last` when either is NaN.
    const float lo = first < last ? first : last;
    const float hi = first > last ? first : last;
    const float half = entry_lane(desc, PIKTA_RC_HALF_TEXEL, lane);
    const float beyond = lo - half;
    // With size 8 and a half texel of 0.5, the run is in the border if its larger end is at most
    // -0.5 or its smaller end at least 8.5. A NaN `last` fails both tests; a NaN `first` leaves
    // the decision to `last`.
    if (hi <= -half || desc.size[lane] <= beyond) return true;
  }
  return false;
}

std::vector<Lanes> border_run(const ImageDescriptor& desc, std::int32_t start, std::uintptr_t count,
                              const RunLine& line, Access* access) {
  // Rounds up to whole groups: count 5 gives 2 groups and 8 items, count 0 gives none.
  const std::uintptr_t groups = (count + 3) / 4;
  std::vector<Lanes> items(4 * groups, Lanes{{0, 0, 0, 0}});
  if (run_wholly_in_border(desc, start, count, line)) return items;
  const std::vector<float> t = run_indices(start, groups);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const float x_product = line.step[0] * t[i];
    const float x = line.origin[0] + x_product;
    const float y_product = line.step[1] * t[i];
    const float y = line.origin[1] + y_product;
    // Padding items are sampled like the rest, so their loads appear in `access` as well.
    items[i] = border_sample(desc, x, y, access);
  }
  return items;
}

}  // namespace pikta::reference
