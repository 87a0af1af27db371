/*
 * Samples a 3D image at one point, either from a single nearest texel or from a blend of the eight
 * corners of a cell. Both ways first turn each coordinate into texel indices by the shared axis
 * rules, then adjust those indices by address mode, and only then load. Each load goes through one
 * address function and is logged when the caller asks for it. Nothing is kept between calls, and
 * the result leaves as the bit patterns of four floats.
 */
#include "tests/reference/group3d_reference.h"

#include <cmath>
#include <cstring>

namespace pikta::reference {

namespace {

// These are compared with the low three bits of the sampler mode, so their order is fixed.
enum Address : unsigned { clamp_none, clamp, clamp_edge, clamp_repeat, clamp_mirrored_repeat };

std::int32_t at_least_zero(std::int32_t i) { return i < 0 ? 0 : i; }
std::int32_t at_most(std::int32_t i, std::int32_t m) { return i > m ? m : i; }

// With pitches 16 and 64, texel (2, 1, 1) lies at 8 + 16 + 64 = 88 bytes. A negative i steps back
// from the row start, while j = -1 counts as row 4294967295.
const void* group_texel_address(const ImageDescriptor& desc, std::int32_t i, std::int32_t j,
                                std::int32_t k) {
  const auto row = static_cast<std::uint32_t>(desc.row_pitch);
  const auto slice = static_cast<std::uint32_t>(desc.slice_pitch);
  const std::uintptr_t column = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(i)) * 4u;
  const std::uintptr_t offset =
      column +
      static_cast<std::uintptr_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(j)) * row) +
      static_cast<std::uintptr_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k)) *
                                  slice);
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(desc.data) + offset);
}

struct Colour {
  float c[4];
};

Colour load(const ImageDescriptor& desc, std::int32_t i, std::int32_t j, std::int32_t k,
            Access* access) {
  const void* at = group_texel_address(desc, i, j, k);
  if (access) access->texels.push_back(at);
  Colour colour;
  texel_to_float(desc, at, colour.c);
  return colour;
}

Colour mix(const Colour& p, const Colour& q, float w) {
  Colour r;
  for (int c = 0; c < 4; ++c) r.c[c] = lerp(p.c[c], q.c[c], w);
  return r;
}

Lanes lanes_of(const Colour& colour) {
  Lanes l;
  std::memcpy(l.bits, colour.c, sizeof l.bits);
  return l;
}

Lanes nearest_pixel(const ImageDescriptor& desc, unsigned mode, const float (&c)[3],
                    Access* access) {
  const unsigned address = mode & 7u;
  std::int32_t index[3];
  for (int a = 0; a < 3; ++a) {
    const NearestAxis n = nearest_axis(mode, c[a], desc.size[a], desc.max_coord[a]);
    // One axis outside settles the pixel, before any address is formed or recorded.
    if (n.outside) return Lanes{{0, 0, 0, 0}};
    index[a] = address == clamp_none || address == clamp_repeat ? at_least_zero(n.index) : n.index;
  }
  return lanes_of(load(desc, index[0], index[1], index[2], access));
}

struct Axis {
  std::int32_t index[2];  // first, second
  bool outside[2];
  float weight;
};

Axis trilinear_axis(const ImageDescriptor& desc, unsigned mode, float c, int a) {
  const LinearAxis s = linear_axis_of(mode, c, desc.size[a], desc.max_coord[a]);
  Axis axis{{s.first, s.second}, {false, false}, s.weight};
  switch (mode & 7u) {
    case clamp_none:
      // Raised first, then bounded: with max_coord 7, index -3 becomes 0 and 9 becomes 7.
      for (std::int32_t& i : axis.index) i = at_most(at_least_zero(i), desc.max_coord[a]);
      break;
    case clamp_repeat:
    case clamp_mirrored_repeat:
      for (std::int32_t& i : axis.index) i = at_least_zero(i);
      break;
    case clamp:
      // Only a negative index marks a corner as outside; max_coord is not compared here.
      for (int e = 0; e < 2; ++e) axis.outside[e] = axis.index[e] < 0;
      // An axis whose position in texel units (u = c, or c x size when
      // normalized) is infinite is not interpolated.
      if (std::isinf((mode & 8u) != 0 ? c * desc.size[a] : c)) axis.weight = 0.0f;
      break;
  }
  return axis;
}

Lanes trilinear_pixel(const ImageDescriptor& desc, unsigned mode, const float (&c)[3],
                      Access* access) {
  const Axis x = trilinear_axis(desc, mode, c[0], 0);
  const Axis y = trilinear_axis(desc, mode, c[1], 1);
  const Axis z = trilinear_axis(desc, mode, c[2], 2);
  // Corners in the order x, then y, then z; a corner outside is (0, 0, 0, 0).
  auto corner = [&](int a, int b, int e) {
    // An outside corner is not loaded or recorded, but its zeros still take part in the blend.
    if (x.outside[a] || y.outside[b] || z.outside[e]) return Colour{{0, 0, 0, 0}};
    return load(desc, x.index[a], y.index[b], z.index[e], access);
  };
  Colour t[2][2][2];  // [z][y][x]
  for (int e = 0; e < 2; ++e)
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 2; ++a) t[e][b][a] = corner(a, b, e);
  // Seven mixes in a fixed order, x within each row, y within each slice, z last; another order
  // could round differently.
  Colour slice[2];
  for (int e = 0; e < 2; ++e) {
    const Colour row0 = mix(t[e][0][0], t[e][0][1], x.weight);
    const Colour row1 = mix(t[e][1][0], t[e][1][1], x.weight);
    slice[e] = mix(row0, row1, y.weight);
  }
  return lanes_of(mix(slice[0], slice[1], z.weight));
}

}  // namespace

Lanes read4_3d_pixel(const ImageDescriptor& desc, unsigned sampler_mode, float x, float y, float z,
                     Access* access) {
  const float c[3] = {x, y, z};
  // Only the value 16 in these two bits selects the blend; 0, 32 and 48 all take the nearest
  // texel.
  if ((sampler_mode & 48u) == 16u) return trilinear_pixel(desc, sampler_mode, c, access);
  return nearest_pixel(desc, sampler_mode, c, access);
}

}  // namespace pikta::reference
