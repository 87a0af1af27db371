// The scalar reference model of the single reads.  Plain scalar C++, one
// function per rule, in the rules' own terms; it is meant to be read and
// believed, not to be fast.  Every float operation is its own expression, so
// that each one rounds once (the build has -ffp-contract=off, and SSE math on
// 32-bit x86).
#include "tests/reference/reference.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace pikta::reference {

// lerp(p, q, w) = p + w * (q - p): the difference, the product, the sum.
float lerp(float p, float q, float w) {
  const float difference = q - p;
  const float step = w * difference;
  return p + step;
}

namespace {

// ---- Numbers ------------------------------------------------------------------

float float_of(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

std::uint32_t bits_of(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return bits;
}

// The coordinate (or the value derived from it) is always `a` and the bound
// `b`: a NaN in either operand, or two zeros, give `b`.
float minimum(float a, float b) { return a < b ? a : b; }
float maximum(float a, float b) { return a > b ? a : b; }

std::int32_t minimum(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t maximum(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

// 32-bit two's complement sums, which wrap.
std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t kNoIndex = INT32_MIN;  // -2^31

// Float to signed 32-bit integer, toward zero.  NaN, both infinities and every
// value outside the signed 32-bit range give -2^31.
std::int32_t trunc_to_int(float v) {
  if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<std::int32_t>(v);
  return kNoIndex;
}

// Round toward minus infinity, exact; an infinity is its own floor, NaN stays
// NaN, -0.0 stays -0.0.
float floor_exact(float v) { return std::floor(v); }

// Round to the nearest integral value, halves to even, whatever the
// processor's rounding mode.  NaN, infinities and magnitudes of 2^23 or more
// (all integral) are unchanged; the sign of a zero result is that of v.
float rint_even(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;
  const float below = floor_exact(v);
  const float fraction = v - below;  // exact for |v| < 2^23
  const float above = below + 1.0f;
  float nearest;
  if (fraction < 0.5f) {
    nearest = below;
  } else if (fraction > 0.5f) {
    nearest = above;
  } else {
    nearest = trunc_to_int(below) % 2 == 0 ? below : above;
  }
  return std::copysign(nearest, v);
}

// Clears the sign bit, also of a NaN.
float abs_value(float v) { return float_of(bits_of(v) & 0x7FFFFFFFu); }

// ---- Samplers -----------------------------------------------------------------

enum class AddressMode { clamp_none, clamp, clamp_edge, clamp_repeat, clamp_mirrored_repeat };

struct Sampler {
  AddressMode address;
  bool normalized;
  bool linear;
};

Sampler sampler_of(unsigned mode) {
  return Sampler{static_cast<AddressMode>(mode & 7u), (mode & 8u) != 0, (mode & 48u) == 16u};
}

bool is_float_result_mode(unsigned mode) {
  return mode <= 2 || (mode >= 8 && mode <= 12) || (mode >= 16 && mode <= 18) ||
         (mode >= 24 && mode <= 28);
}

bool is_nearest_mode(unsigned mode) { return mode <= 2 || (mode >= 8 && mode <= 12); }

bool is_linear_clamp_mode(unsigned mode) { return mode == 17 || mode == 25; }

bool is_legal(const ReadFunction& fn) {
  const bool result_ok = fn.result == 'f' || fn.result == 'i' || fn.result == 'u';
  if (!result_ok || (fn.coord != 'f' && fn.coord != 'i')) return false;
  const bool one_row = fn.dim == Dim::d1 || fn.dim == Dim::arr1;
  if (fn.coord == 'i') return !one_row && fn.sampler_mode <= 2;
  if (fn.result != 'f') return !one_row && is_nearest_mode(fn.sampler_mode);
  return is_float_result_mode(fn.sampler_mode);
}

// The 1D and 1D-array float blocks hold the 2D and 2D-array reads at every
// SamplerMode but the linear clamp ones.
Dim dim_read(const ReadFunction& fn) {
  if (is_linear_clamp_mode(fn.sampler_mode)) return fn.dim;
  if (fn.dim == Dim::d1) return Dim::d2;
  if (fn.dim == Dim::arr1) return Dim::arr2;
  return fn.dim;
}

// ---- The descriptor and the constant blocks --------------------------------------

struct ReadConstantEntries {
  float snorm_scale[4];
  float snorm_min[4];
};

ReadConstantEntries read_constant_entries(const ImageDescriptor& desc) {
  const auto* block = static_cast<const unsigned char*>(desc.read_constants);
  ReadConstantEntries entries;
  std::memcpy(entries.snorm_scale, block + PIKTA_RC_SNORM_SCALE, 16);
  std::memcpy(entries.snorm_min, block + PIKTA_RC_SNORM_MIN, 16);
  return entries;
}

// The address of texel (x, y, z), z being the slice or the layer:
// data + 4x + y * row_pitch + z * slice_pitch.  x86-64: the indices
// sign-extended, the pitches signed 64-bit, all in 64-bit two's complement.
// 32-bit x86: modulo 2^32, with the low 32 bits of each pitch.
const void* texel_address(const ImageDescriptor& desc, std::int32_t x, std::int32_t y,
                          std::int32_t z) {
#if defined(__x86_64__)
  const std::uint64_t column = static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) * 4u;
  const std::uint64_t row = static_cast<std::uint64_t>(static_cast<std::int64_t>(y)) *
                            static_cast<std::uint64_t>(desc.row_pitch);
  const std::uint64_t slice = static_cast<std::uint64_t>(static_cast<std::int64_t>(z)) *
                              static_cast<std::uint64_t>(desc.slice_pitch);
  const std::uint64_t offset = column + row + slice;
#else
  const std::uint32_t column = static_cast<std::uint32_t>(x) * 4u;
  const std::uint32_t row =
      static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(desc.row_pitch);
  const std::uint32_t slice =
      static_cast<std::uint32_t>(z) * static_cast<std::uint32_t>(desc.slice_pitch);
  const std::uint32_t offset = column + row + slice;
#endif
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(desc.data) +
                                       static_cast<std::uintptr_t>(offset));
}

// ---- Texels and their conversions ------------------------------------------------

struct Texel {
  std::int8_t channel[4];  // R, G, B, A
};

struct Colour {
  float channel[4];
};

constexpr Colour kBorderColour{{0.0f, 0.0f, 0.0f, 0.0f}};

// One 4-byte load, recorded in the access log when there is one.
class TexelReader {
 public:
  TexelReader(const ImageDescriptor& desc, Access* access) : desc_(desc), access_(access) {}

  const ImageDescriptor& desc() const { return desc_; }

  Texel load(std::int32_t x, std::int32_t y, std::int32_t z) const {
    const void* at = texel_address(desc_, x, y, z);
    if (access_) access_->texels.push_back(at);
    Texel texel;
    std::memcpy(texel.channel, at, 4);
    return texel;
  }

 private:
  const ImageDescriptor& desc_;
  Access* access_;
};

// Channel to float: the signed byte converted to float, times snorm_scale,
// then the maximum with snorm_min, the product first.  No upper clamp.
Colour channels_to_float(const Texel& texel, const ReadConstantEntries& constants) {
  Colour colour;
  for (int k = 0; k < 4; ++k) {
    const float byte = static_cast<float>(texel.channel[k]);
    const float product = byte * constants.snorm_scale[k];
    colour.channel[k] = maximum(product, constants.snorm_min[k]);
  }
  return colour;
}

Colour lerp_colour(const Colour& p, const Colour& q, float w) {
  Colour result;
  for (int k = 0; k < 4; ++k) result.channel[k] = lerp(p.channel[k], q.channel[k], w);
  return result;
}

Lanes lanes_of(const Colour& colour) {
  Lanes lanes;
  for (int k = 0; k < 4; ++k) lanes.bits[k] = bits_of(colour.channel[k]);
  return lanes;
}

// The result of one texel by the first type letter: floats, or the raw bytes
// sign-extended ('i') or zero-extended ('u'), unscaled.
Lanes result_of(char result, const Texel& texel, const ImageDescriptor& desc) {
  if (result == 'f') return lanes_of(channels_to_float(texel, read_constant_entries(desc)));
  Lanes lanes;
  for (int k = 0; k < 4; ++k) {
    const std::int32_t sign_extended = texel.channel[k];
    const std::uint32_t zero_extended = static_cast<std::uint8_t>(texel.channel[k]);
    lanes.bits[k] = result == 'i' ? static_cast<std::uint32_t>(sign_extended) : zero_extended;
  }
  return lanes;
}

// The border colour: all-zero bits in every lane, for every result type.
Lanes border_lanes() { return Lanes{{0, 0, 0, 0}}; }

// ---- Address-mode transforms (float coordinates) ---------------------------------

// u, the coordinate c of an axis in texel units, s the axis's size.
float transform(const Sampler& sampler, float c, float s) {
  switch (sampler.address) {
    case AddressMode::clamp_none:
    case AddressMode::clamp:
      return sampler.normalized ? c * s : c;
    case AddressMode::clamp_edge:
      if (sampler.normalized) return maximum(minimum(c, 1.0f), 0.0f) * s;
      return maximum(minimum(c, s), 0.0f);
    case AddressMode::clamp_repeat: {
      const float whole = floor_exact(c);
      const float fraction = c - whole;
      return fraction * s;
    }
    case AddressMode::clamp_mirrored_repeat: {
      const float half = c * 0.5f;
      const float r = rint_even(half);
      const float twice_r = r + r;
      const float mirrored = c - twice_r;
      return abs_value(mirrored) * s;
    }
  }
  std::abort();
}

// ---- Nearest index rules -----------------------------------------------------------

struct NearestIndex {
  std::int32_t i;
  bool outside;  // clamp only: the read returns the border colour
};

// The index of the edge-like modes never passes the last texel: where the
// float s rounds above the extent m + 1, trunc(s) - 1 would, and a NaN u
// (clamp_mirrored_repeat of a NaN or infinite coordinate) has no index of
// its own.  Both read texel m.
std::int32_t at_most_last(float u, std::int32_t i, std::int32_t m) {
  return u != u || i > m ? m : i;
}

NearestIndex nearest_index(AddressMode address, float u, float s, std::int32_t m) {
  const std::int32_t i = trunc_to_int(u);
  switch (address) {
    case AddressMode::clamp_none: {
      // The float below s, which truncates as s - 1 does on every axis whose
      // s is exact, never to an index past the last texel.
      const float last = std::nextafter(s, 0.0f);
      return {trunc_to_int(minimum(u, last)), false};
    }
    case AddressMode::clamp:
      return {i, u < 0.0f || s <= u || i < 0};
    case AddressMode::clamp_edge:
      return {at_most_last(u, s <= u ? wrapping_add(i, -1) : i, m), false};
    case AddressMode::clamp_repeat:
      return {u == s ? 0 : i, false};
    case AddressMode::clamp_mirrored_repeat:
      return {at_most_last(u, u == s ? wrapping_add(i, -1) : i, m), false};
  }
  std::abort();
}

// Integer coordinates: c and m signed 32-bit.
NearestIndex integer_index(AddressMode address, std::int32_t c, std::int32_t m) {
  switch (address) {
    case AddressMode::clamp_none:
      return {c, false};
    case AddressMode::clamp:
      return {c, c < 0 || c > m};
    case AddressMode::clamp_edge:
      return {maximum(minimum(c, m), 0), false};
    default:
      std::abort();
  }
}

// ---- The layer rule of array images ------------------------------------------------

// z rounded halves to even, then the minimum with L + (-1.0) (so NaN selects
// the last layer), then the maximum with 0.0.  Never scaled by L.
std::int32_t layer_of(float z, float layer_count) {
  const float rounded = rint_even(z);
  const float top = layer_count + (-1.0f);
  const float below_top = minimum(rounded, top);
  const float layer = maximum(below_top, 0.0f);
  return trunc_to_int(layer);
}

// The layer of an integer-coordinate read.  clamp_none bounds the integer by
// max_coord lane 2; clamp and clamp_edge apply the layer rule to z as a float
// and bound the result once more by max_coord lane 2.
std::int32_t integer_layer_of(AddressMode address, std::int32_t z, const ImageDescriptor& desc) {
  const std::int32_t last = desc.max_coord[2];
  if (address == AddressMode::clamp_none) return maximum(minimum(z, last), 0);
  const std::int32_t layer = layer_of(static_cast<float>(z), desc.size[2]);
  return maximum(minimum(layer, last), 0);
}

// ---- Linear texel selection and the fix-ups ----------------------------------------

struct Selection {
  float a;         // the weight, taken before any fix-up
  std::int32_t i;  // first index
  std::int32_t j;  // second index
};

Selection select_texels(float u) {
  const float t = u - 0.5f;
  const float f = floor_exact(t);
  const float a = t - f;
  const std::int32_t i = trunc_to_int(f);
  const bool whole = f == t;  // false for a NaN t
  return {a, i, whole ? i : wrapping_add(i, 1)};
}

// One axis of a linear read after the fix-up: i' (first), j' (second).
struct AxisTaps {
  std::int32_t first;
  std::int32_t second;
  float weight;
  bool coincident;
  bool first_outside;  // clamp only: the index is negative
  bool second_outside;
};

// On an axis longer than 2^23 + 1 texels, t = u - 0.5 can round up to the
// axis's size, so that i = M + 1.  The edge fix-up lowers such a first index to
// M and the repeat fix-up wraps it like the second, so that no read leaves the
// axis; on smaller axes i never exceeds M there and nothing changes.  At the
// far end of an axis of 2^31 - 64 texels or more t rounds to 2^31, beyond
// every 32-bit index, and i is -2^31 (as for a NaN t): the edge fix-up reads
// the last texel alone there, not the first.  The repeat fix-up takes that t,
// and every t that rounds to the extent or beyond it (on an axis whose size
// rounds up from the extent), for the seam that u = s stands for: it reads
// index 0 there, with j as far from it as from i.
AxisTaps fix_up(AddressMode address, const Selection& selection, std::int32_t m) {
  std::int32_t first = selection.i;
  std::int32_t second = selection.j;
  switch (address) {
    case AddressMode::clamp_none:
      break;
    case AddressMode::clamp_edge:
    case AddressMode::clamp_mirrored_repeat:
      if (selection.i == std::numeric_limits<std::int32_t>::min()) {
        first = second = m;
        break;
      }
      first = minimum(maximum(selection.i, 0), m);
      second = minimum(selection.j, m);
      break;
    case AddressMode::clamp:
      first = selection.i > m ? -1 : selection.i;
      second = selection.j > m ? -1 : selection.j;
      break;
    case AddressMode::clamp_repeat: {
      const std::int32_t w = wrapping_add(m, 1);
      auto wrapped = [&](std::int32_t index) {
        if (index < 0) return wrapping_add(index, w);
        if (index > m) return wrapping_add(index, -w);
        return index;
      };
      if (selection.i == kNoIndex || selection.i > m) {
        first = 0;
        second = wrapped(selection.j == selection.i ? 0 : 1);
        break;
      }
      first = wrapped(selection.i);
      second = wrapped(selection.j);
      break;
    }
  }
  const bool border = address == AddressMode::clamp;
  return {first, second, selection.a, first == second, border && first < 0, border && second < 0};
}

AxisTaps linear_axis(const Sampler& sampler, float c, float s, std::int32_t m) {
  return fix_up(sampler.address, select_texels(transform(sampler, c, s)), m);
}

// An axis that is not filtered: the slice of a 2D read, the layer of an array read.
AxisTaps single_tap(std::int32_t index) { return {index, index, 0.0f, true, false, false}; }

// ---- Evaluation ----------------------------------------------------------------

// The taps of x, y and z.  The rules address a second texel from the first
// one (4 bytes on, or 4 * M back on a wrapped repeat axis, likewise with the
// pitches); every such step lands on the texel of the fixed-up indices, which
// is the address the model takes.
struct Cell {
  AxisTaps x, y, z;
};

class CellEvaluation {
 public:
  CellEvaluation(const TexelReader& reader, const Cell& cell)
      : reader_(reader), cell_(cell), constants_(read_constant_entries(reader.desc())) {}

  // Interpolation along x, then y, then z; an axis whose two indices
  // coincide reads one texel along it and applies no weight.  In clamp a
  // texel with its x index outside, a row with its y index outside and a
  // slice with its z index outside are (0, 0, 0, 0) and nothing of them is
  // read.  With nothing outside this is the fast path exactly.
  Colour value() const {
    const Colour first = slice_value(cell_.z.first, cell_.z.first_outside);
    if (cell_.z.coincident) return first;
    const Colour second = slice_value(cell_.z.second, cell_.z.second_outside);
    return lerp_colour(first, second, cell_.z.weight);
  }

 private:
  Colour slice_value(std::int32_t z, bool outside) const {
    if (outside) return kBorderColour;
    const Colour top = row_value(cell_.y.first, cell_.y.first_outside, z);
    if (cell_.y.coincident) return top;
    const Colour bottom = row_value(cell_.y.second, cell_.y.second_outside, z);
    return lerp_colour(top, bottom, cell_.y.weight);
  }

  Colour row_value(std::int32_t y, bool outside, std::int32_t z) const {
    if (outside) return kBorderColour;
    const Colour first = texel_value(cell_.x.first, cell_.x.first_outside, y, z);
    if (cell_.x.coincident) return first;
    const Colour second = texel_value(cell_.x.second, cell_.x.second_outside, y, z);
    return lerp_colour(first, second, cell_.x.weight);
  }

  Colour texel_value(std::int32_t x, bool outside, std::int32_t y, std::int32_t z) const {
    if (outside) return kBorderColour;
    return channels_to_float(reader_.load(x, y, z), constants_);
  }

  const TexelReader& reader_;
  const Cell& cell_;
  ReadConstantEntries constants_;
};

// The 1D and 1D-array linear clamp reads: x alone in one row of one layer.
// A row whose two texels are both outside, or whose one texel is, is
// (0, 0, 0, 0) without any arithmetic; otherwise the outside texel is zero.
Colour one_row_clamp_value(const TexelReader& reader, const AxisTaps& x, std::int32_t row,
                           std::int32_t layer) {
  const ReadConstantEntries constants = read_constant_entries(reader.desc());
  auto texel = [&](std::int32_t index) {
    return channels_to_float(reader.load(index, row, layer), constants);
  };
  if (!x.first_outside && !x.second_outside) {
    const Colour first = texel(x.first);
    if (x.coincident) return first;
    return lerp_colour(first, texel(x.second), x.weight);
  }
  if (x.coincident || (x.first_outside && x.second_outside)) return kBorderColour;
  // One texel inside, interpolated against the border colour.
  if (!x.first_outside) return lerp_colour(texel(x.first), kBorderColour, x.weight);
  return lerp_colour(kBorderColour, texel(x.second), x.weight);
}

// ---- The reads ---------------------------------------------------------------

struct FloatCoord {
  float c[4];
};

struct IntCoord {
  std::int32_t c[4];
};

int filtered_axes(Dim dim) {
  return dim == Dim::d3 ? 3 : dim == Dim::d1 || dim == Dim::arr1 ? 1 : 2;
}

bool has_layers(Dim dim) { return dim == Dim::arr1 || dim == Dim::arr2; }

Lanes integer_coordinate_read(const TexelReader& reader, const ReadFunction& fn, Dim dim,
                              const IntCoord& coord) {
  const ImageDescriptor& desc = reader.desc();
  const AddressMode address = sampler_of(fn.sampler_mode).address;
  std::int32_t index[3] = {0, 0, 0};
  for (int axis = 0; axis < filtered_axes(dim); ++axis) {
    const NearestIndex n = integer_index(address, coord.c[axis], desc.max_coord[axis]);
    if (n.outside) return border_lanes();
    index[axis] = n.i;
  }
  if (has_layers(dim)) index[2] = integer_layer_of(address, coord.c[2], desc);
  return result_of(fn.result, reader.load(index[0], index[1], index[2]), desc);
}

Lanes nearest_read(const TexelReader& reader, const ReadFunction& fn, Dim dim,
                   const FloatCoord& coord) {
  const ImageDescriptor& desc = reader.desc();
  const Sampler sampler = sampler_of(fn.sampler_mode);
  std::int32_t index[3] = {0, 0, 0};
  bool outside = false;
  for (int axis = 0; axis < filtered_axes(dim); ++axis) {
    const float u = transform(sampler, coord.c[axis], desc.size[axis]);
    const NearestIndex n = nearest_index(sampler.address, u, desc.size[axis], desc.max_coord[axis]);
    index[axis] = n.i;
    outside = outside || n.outside;
  }
  if (outside) return border_lanes();
  if (has_layers(dim)) index[2] = layer_of(coord.c[2], desc.size[2]);
  return result_of(fn.result, reader.load(index[0], index[1], index[2]), desc);
}

Lanes linear_read(const TexelReader& reader, const ReadFunction& fn, Dim dim,
                  const FloatCoord& coord) {
  const ImageDescriptor& desc = reader.desc();
  const Sampler sampler = sampler_of(fn.sampler_mode);
  auto axis = [&](int lane) {
    return linear_axis(sampler, coord.c[lane], desc.size[lane], desc.max_coord[lane]);
  };
  switch (dim) {
    case Dim::d1: {
      // The row is the fixed-up first y index, used without a test.
      const std::int32_t row = axis(1).first;
      return lanes_of(one_row_clamp_value(reader, axis(0), row, 0));
    }
    case Dim::arr1:
      return lanes_of(one_row_clamp_value(reader, axis(0), 0, layer_of(coord.c[2], desc.size[2])));
    case Dim::d2: {
      const Cell cell{axis(0), axis(1), single_tap(0)};
      return lanes_of(CellEvaluation(reader, cell).value());
    }
    case Dim::arr2: {
      const Cell cell{axis(0), axis(1), single_tap(layer_of(coord.c[2], desc.size[2]))};
      return lanes_of(CellEvaluation(reader, cell).value());
    }
    case Dim::d3: {
      const Cell cell{axis(0), axis(1), axis(2)};
      return lanes_of(CellEvaluation(reader, cell).value());
    }
  }
  std::abort();
}

const char* dim_name(Dim dim) {
  switch (dim) {
    case Dim::d1:
      return "1d";
    case Dim::d2:
      return "2d";
    case Dim::d3:
      return "3d";
    case Dim::arr1:
      return "1d_arr";
    case Dim::arr2:
      return "2d_arr";
  }
  return "?";
}

}  // namespace

LinearAxis linear_axis_of(unsigned mode, float c, float size, std::int32_t max_coord) {
  const AxisTaps taps = linear_axis(sampler_of(mode), c, size, max_coord);
  return {taps.first, taps.second, taps.weight};
}

Lanes read(const ImageDescriptor& desc, const ReadFunction& fn, const Lanes& coord,
           Access* access) {
  if (!is_legal(fn)) {
    std::fprintf(stderr, "reference::read: no single read %s %c%c at SamplerMode %u\n",
                 dim_name(fn.dim), fn.result, fn.coord, fn.sampler_mode);
    std::abort();
  }
  const TexelReader reader(desc, access);
  const Dim dim = dim_read(fn);
  if (fn.coord == 'i') {
    IntCoord c;
    std::memcpy(c.c, coord.bits, sizeof c.c);
    return integer_coordinate_read(reader, fn, dim, c);
  }
  FloatCoord c;
  std::memcpy(c.c, coord.bits, sizeof c.c);
  if (sampler_of(fn.sampler_mode).linear) return linear_read(reader, fn, dim, c);
  return nearest_read(reader, fn, dim, c);
}

bool lanes_match(const Lanes& expected, const Lanes& actual, bool float_result) {
  for (int k = 0; k < 4; ++k) {
    if (expected.bits[k] == actual.bits[k]) continue;
    const bool both_nan =
        std::isnan(float_of(expected.bits[k])) && std::isnan(float_of(actual.bits[k]));
    if (!(float_result && both_nan)) return false;
  }
  return true;
}

std::vector<ReadFunction> single_read_functions() {
  std::vector<ReadFunction> functions;
  for (Dim dim : {Dim::d1, Dim::d2, Dim::d3, Dim::arr1, Dim::arr2})
    for (char result : {'f', 'i', 'u'})
      for (char coord : {'f', 'i'})
        for (unsigned mode = 0; mode < 32; ++mode) {
          const ReadFunction fn{dim, result, coord, mode};
          const bool own_one_row_read =
              (dim != Dim::d1 && dim != Dim::arr1) || is_linear_clamp_mode(mode);
          if (is_legal(fn) && own_one_row_read) functions.push_back(fn);
        }
  return functions;
}

NearestAxis nearest_axis(unsigned sampler_mode, float c, float s, std::int32_t max_coord) {
  const Sampler sampler = sampler_of(sampler_mode);
  const NearestIndex n = nearest_index(sampler.address, transform(sampler, c, s), s, max_coord);
  return {n.i, n.outside};
}

void texel_to_float(const ImageDescriptor& desc, const void* texel, float out[4]) {
  Texel t;
  std::memcpy(t.channel, texel, 4);
  const Colour colour = channels_to_float(t, read_constant_entries(desc));
  std::memcpy(out, colour.channel, sizeof colour.channel);
}

}  // namespace pikta::reference
