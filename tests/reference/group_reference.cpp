// The scalar model of the four-pixel reads of 2D images.  A lane's value is
// the single read's (the reference value), except
//   - on the pairs path: each row interpolated in raw channel units,
//     (q0 + a (q1 - q0)) x snorm_scale, every byte first raised to -127, no
//     maximum with snorm_min; then the rows interpolated with the lane's y
//     weight;
//   - on the border path of clamp: every texel of both indices of both axes
//     takes part (0 where outside), so that a NaN weight on either axis makes
//     the lane NaN; an axis on which the lane has one index keeps its first
//     value.
#include "tests/reference/group_reference.h"

#include <cstdint>
#include <cstring>

namespace pikta::reference {

namespace {

struct LaneAxes {
  LinearAxis x;
  LinearAxis y;
};

bool is_linear(unsigned mode) { return (mode & 48u) == 16u; }
bool is_clamp(unsigned mode) { return (mode & 7u) == 1u; }

float lerp(float p, float q, float w) {
  const float difference = q - p;
  const float product = w * difference;
  return p + product;
}

float maximum(float a, float b) { return a > b ? a : b; }

std::int8_t texel_byte(const ImageDescriptor& desc, std::int32_t x, std::int32_t y, int c) {
#if defined(__x86_64__)
  const std::uint64_t offset =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) * 4u +
      static_cast<std::uint64_t>(static_cast<std::int64_t>(y)) *
          static_cast<std::uint64_t>(desc.row_pitch);
#else
  const std::uint32_t offset = static_cast<std::uint32_t>(x) * 4u +
                               static_cast<std::uint32_t>(y) *
                                   static_cast<std::uint32_t>(desc.row_pitch);
#endif
  std::int8_t byte;
  std::memcpy(&byte, static_cast<const unsigned char*>(desc.data) + offset + c, 1);
  return byte;
}

float read_constant(const ImageDescriptor& desc, int offset, int c) {
  float v;
  std::memcpy(&v, static_cast<const unsigned char*>(desc.read_constants) + offset + 4 * c, 4);
  return v;
}

std::uint32_t bits_of(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// Channel c of texel (x, y) as a float; 0.0 outside (border path only).
float converted(const ImageDescriptor& desc, std::int32_t x, std::int32_t y, int c) {
  if (x < 0 || y < 0) return 0.0f;
  const float product =
      static_cast<float>(texel_byte(desc, x, y, c)) * read_constant(desc, PIKTA_RC_SNORM_SCALE, c);
  return maximum(product, read_constant(desc, PIKTA_RC_SNORM_MIN, c));
}

float border_value(const ImageDescriptor& desc, const LaneAxes& l, int c) {
  auto row = [&](std::int32_t y) {
    const float first = converted(desc, l.x.first, y, c);
    if (l.x.first == l.x.second) return first;
    return lerp(first, converted(desc, l.x.second, y, c), l.x.weight);
  };
  const float top = row(l.y.first);
  if (l.y.first == l.y.second) return top;
  return lerp(top, row(l.y.second), l.y.weight);
}

float pairs_row(const ImageDescriptor& desc, const LaneAxes& l, std::int32_t y, int c) {
  auto raised = [&](std::int32_t x) {
    const int q = texel_byte(desc, x, y, c);
    return q < -127 ? -127 : q;
  };
  const int q0 = raised(l.x.first), q1 = raised(l.x.second);
  const float product = l.x.weight * static_cast<float>(q1 - q0);
  const float sum = static_cast<float>(q0) + product;
  return sum * read_constant(desc, PIKTA_RC_SNORM_SCALE, c);
}

float pairs_value(const ImageDescriptor& desc, const LaneAxes& l, int c) {
  const float top = pairs_row(desc, l, l.y.first, c);
  if (l.y.first == l.y.second) return top;
  return lerp(top, pairs_row(desc, l, l.y.second, c), l.y.weight);
}

GroupPath linear_path(unsigned mode, const LaneAxes (&lane)[4]) {
  if (is_clamp(mode)) {
    for (const LaneAxes& l : lane) {
      if (l.x.first < 0 || l.x.second < 0 || l.y.first < 0 || l.y.second < 0) {
        return GroupPath::border;
      }
    }
  }
  const LaneAxes& l0 = lane[0];
  bool rows = true, consecutive = true, pairs = true;
  for (int k = 0; k < 4; ++k) {
    const LaneAxes& l = lane[k];
    rows = rows && l.y.first == l0.y.first && l.y.second == l0.y.second;
    // 32-bit wrapping differences.
    auto less = [](std::int32_t v, std::int32_t n) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(n));
    };
    consecutive = consecutive && less(l.x.first, k) == l0.x.first &&
                  less(l.x.second, k) == l0.x.second;
    pairs = pairs && less(l.x.first, 2 * k) == l0.x.first &&
            less(l.x.second, 2 * k) == l0.x.second && less(l.x.second, 1) == l.x.first;
  }
  if (!rows) return GroupPath::general;
  if (consecutive) return GroupPath::consecutive;
  if (pairs) return GroupPath::pairs;
  return GroupPath::general;
}

}  // namespace

GroupRead read4_2d(const ImageDescriptor& desc, unsigned mode, const float x[4],
                   const float y[4]) {
  GroupRead r{};
  const ReadFunction single{Dim::d2, 'f', 'f', mode};
  for (int k = 0; k < 4; ++k) {
    Lanes coord{};
    std::memcpy(&coord.bits[0], &x[k], 4);
    std::memcpy(&coord.bits[1], &y[k], 4);
    r.pixel[k] = read(desc, single, coord);
  }
  if (!is_linear(mode)) {
    r.path = GroupPath::nearest;
    return r;
  }
  LaneAxes lane[4];
  for (int k = 0; k < 4; ++k) {
    lane[k] = {linear_axis_of(mode, x[k], desc.size[0], desc.max_coord[0]),
               linear_axis_of(mode, y[k], desc.size[1], desc.max_coord[1])};
  }
  r.path = linear_path(mode, lane);
  if (r.path == GroupPath::border || r.path == GroupPath::pairs) {
    for (int k = 0; k < 4; ++k) {
      for (int c = 0; c < 4; ++c) {
        const float v = r.path == GroupPath::border ? border_value(desc, lane[k], c)
                                                    : pairs_value(desc, lane[k], c);
        r.pixel[k].bits[c] = bits_of(v);
      }
    }
  }
  return r;
}

const char* path_name(GroupPath path) {
  switch (path) {
    case GroupPath::nearest: return "nearest";
    case GroupPath::border: return "border";
    case GroupPath::consecutive: return "consecutive";
    case GroupPath::pairs: return "pairs";
    case GroupPath::general: return "general";
  }
  return "?";
}

}  // namespace pikta::reference
