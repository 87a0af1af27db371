// An independent scalar reference model of the single-pixel reads, written
// from the system's rules alone and sharing no code with the library.  Tests
// compare the library against it bit for bit.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <vector>

namespace pikta::reference {

// The dimension word of a read's name.  Dim::d1 and Dim::arr1 are only the
// linear clamp reads (SamplerMode 17 and 25) that 1D and 1D-array images have
// of their own; every other read of those images goes through d2 and arr2.
// (At the other SamplerModes of the 1D and 1D-array float blocks, which hold
// the 2D and 2D-array reads, read() takes d1 as d2 and arr1 as arr2.)
enum class Dim { d1, d2, d3, arr1, arr2 };

// One single read as the tables name it.
struct ReadFunction {
  Dim dim;
  char result;  // 'f', 'i' or 'u'
  char coord;   // 'f' or 'i'
  unsigned sampler_mode;
};

// Four 32-bit lanes: floats or integers, as bits.
struct Lanes {
  std::uint32_t bits[4];
};

// Every 4-byte texel load the read makes, in order: along x first, then the
// second row, then (3D) the second slice; a border texel is never loaded.
struct Access {
  std::vector<const void*> texels;
};

// The result of `fn` at `coord`, as the rules define it.  Reads the pixels
// through `desc` exactly as the library would; `access`, when given, records
// each texel load.  A function that no table holds aborts.
Lanes read(const ImageDescriptor& desc, const ReadFunction& fn, const Lanes& coord,
           Access* access = nullptr);

// Whether `actual` is the result `expected` names: the same bits in every lane
// or, for float results, NaN in both where the rules leave the payload open.
bool lanes_match(const Lanes& expected, const Lanes& actual, bool float_result);

// Every single read that the transposed tables hold, once each: every legal
// SamplerMode of every block kind, d1 and arr1 only at 17 and 25.
std::vector<ReadFunction> single_read_functions();

// ---- The rules of one axis, for models of the batched reads ----------------------

// The nearest index of coordinate `c` on an axis of extent `s` whose last
// index is `max_coord`, under the address mode and coordinates of
// `sampler_mode`; `outside` for clamp only.
struct NearestAxis {
  std::int32_t index;
  bool outside;
};
NearestAxis nearest_axis(unsigned sampler_mode, float c, float s, std::int32_t max_coord);

// One axis of a linear read of SamplerMode `mode` at coordinate `c`, on an
// axis of extent `size` whose last index is `max_coord`: both texel indices
// after the address mode's fix-up, and the weight.
struct LinearAxis {
  std::int32_t first;
  std::int32_t second;
  float weight;
};
LinearAxis linear_axis_of(unsigned mode, float c, float size, std::int32_t max_coord);

// Channel to float of the four bytes R, G, B, A at `texel`, with the
// descriptor's ReadConstants.
void texel_to_float(const ImageDescriptor& desc, const void* texel, float out[4]);

// p + w (q - p), each operation rounded.
float lerp(float p, float q, float w);

}  // namespace pikta::reference
