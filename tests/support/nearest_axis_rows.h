// The nearest index along one axis of four texels, by address mode, worked
// out by hand: the tables that the model's tests and the library's tests both
// check, so that the two cannot drift apart.
#pragma once

#include <cstdint>

#include "tests/support/lanes.h"

namespace pikta::test {

// An index, or one of these.
inline constexpr int kOut = -1;       // the border colour
inline constexpr int kExcluded = -2;  // outside the caller's limits for this mode: not read

// A coordinate on the axis and the index that each address mode gives:
// index[a] for address mode a (0 clamp_none, 1 clamp, 2 clamp_edge, 3 repeat,
// 4 mirrored repeat).
template <class C, int kModes>
struct AxisRow {
  C c;
  int index[kModes];
};

// Unnormalized float coordinates, clamp_none to clamp_edge.
inline constexpr AxisRow<float, 3> kUnnormalizedAxisRows[] = {
    {-kInf, {kExcluded, kOut, 0}},
    {-1.0f, {kExcluded, kOut, 0}},
    {-0.5f, {0, kOut, 0}},
    {-1e-10f, {0, kOut, 0}},
    {-0.0f, {0, 0, 0}},
    {2.5f, {2, 2, 2}},
    {3.9999998f, {3, 3, 3}},
    {4.0f, {3, kOut, 3}},
    {5.0f, {3, kOut, 3}},
    {kInf, {3, kOut, 3}},
    {kNaN, {3, kOut, 3}},
};

// Normalized float coordinates, every address mode.
inline constexpr AxisRow<float, 5> kNormalizedAxisRows[] = {
    {-kInf, {kExcluded, kOut, 0, kExcluded, kExcluded}},
    {-1.25f, {kExcluded, kOut, 0, 3, 3}},
    {-1.0f, {kExcluded, kOut, 0, 0, 3}},
    {-0.25f, {kExcluded, kOut, 0, 3, 1}},
    {-0.1f, {0, kOut, 0, 3, 0}},
    {-1e-10f, {0, kOut, 0, 0, 0}},
    {-0.0f, {0, 0, 0, 0, 0}},
    {0.125f, {0, 0, 0, 0, 0}},
    {0.5f, {2, 2, 2, 2, 2}},
    {0.99999994f, {3, 3, 3, 3, 3}},
    {1.0f, {3, kOut, 3, 0, 3}},
    {1.25f, {3, kOut, 3, 1, 3}},
    {1.5f, {3, kOut, 3, 2, 2}},
    {2.0f, {3, kOut, 3, 0, 0}},
    {2.75f, {3, kOut, 3, 3, 3}},
    {3.0f, {3, kOut, 3, 0, 3}},
    {kInf, {3, kOut, 3, kExcluded, kExcluded}},
    {kNaN, {3, kOut, 3, kExcluded, kExcluded}},
};

// Integer coordinates, clamp_none to clamp_edge.
inline constexpr AxisRow<std::int32_t, 3> kIntegerAxisRows[] = {
    {kIntMin, {kExcluded, kOut, 0}},
    {-1, {kExcluded, kOut, 0}},
    {0, {0, 0, 0}},
    {3, {3, 3, 3}},
    {4, {kExcluded, kOut, 3}},
    {kIntMax, {kExcluded, kOut, 3}},
};

}  // namespace pikta::test
