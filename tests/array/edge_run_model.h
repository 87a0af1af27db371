// A scalar model of the runs by whole texels of the unnormalized linear
// clamp_edge run read: which stretch computes each group (edge fill, group
// read, the run's own pass) and the values of the pass items, from the
// origin's weights and exact columns.  Written from the rules of the runs,
// sharing nothing with the library.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <vector>

#include "host/image.h"
#include "host/variant.h"

namespace pikta::test::edge_model {

enum class Stretch { fill, group_read, pass };

// The capped origin and what the runs take from it.
struct Origin {
  float cx, cy;    // min(origin, 2^30)
  std::int64_t i0, j0;  // first texel column and row
  float a, b;      // weights
  bool same_x, same_y;
};

Origin origin_of(float ox, float oy);

// The stretch of every group of a row run at the whole step k (k != 0) whose
// group 0 has its first column at x0; `transposed` selects the layout's
// loops at a step of +-1.
std::vector<Stretch> row_run_plan(std::int64_t x0, std::int64_t k, bool same_x, std::int64_t width,
                                  std::size_t groups, bool transposed);

// The stretch of every group of a diagonal run.
std::vector<Stretch> diagonal_plan(std::int64_t x0, std::int64_t y0, std::int64_t kx,
                                   std::int64_t ky, bool same_x, bool same_y, std::int64_t width,
                                   std::int64_t height, std::size_t groups);

// Item j of a pass group: R, G, B, A as bits, from its first column and row,
// on the row the pass chooses (row runs) or the item's own rows (diagonal).
struct PassItem {
  std::int64_t column, row;
  bool row_run;      // rows chosen as a row run chooses them
  bool interpolate;  // not same_x
  bool converted;    // the converted interpolation (row runs at k = +-1)
};
void pass_value(const host::Image& image, const Origin& o, const PassItem& item,
                std::uint32_t bits[4]);

// The forms on one channel.
float plain(int q);
float converted(int q0, int q1, float w);
float integer_domain(int q0, int q1, float w);

}  // namespace pikta::test::edge_model
