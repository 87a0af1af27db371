/*
 * Turns the description of a single read into a slot number and calls the function held there. The
 * slot is the start of a 256-slot block, chosen by dimension, result type and coordinate type,
 * plus the sampler mode. Coordinates and results travel as raw 32-bit lanes and are copied bit for
 * bit to and from the vector type that the function takes or returns.
 */
#include "tests/support/single_reads.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace pikta::test {

using reference::Dim;

namespace {

// The block starts of the 2D, 3D or 2D-array reads, by coordinate type and
// then by result type: 'f', 'i', 'u'.
struct ReadBlocks {
  // The last letters of the constants give the result type first and the coordinate type second,
  // so this row holds FF, IF, UF.
  unsigned float_coords[3];
  unsigned int_coords[3];
};

constexpr ReadBlocks kBlocks2d = {
    {PIKTA_FTT_READ_2D_FF, PIKTA_FTT_READ_2D_IF, PIKTA_FTT_READ_2D_UF},
    {PIKTA_FTT_READ_2D_FI, PIKTA_FTT_READ_2D_II, PIKTA_FTT_READ_2D_UI}};
constexpr ReadBlocks kBlocks3d = {
    {PIKTA_FTT_READ_3D_FF, PIKTA_FTT_READ_3D_IF, PIKTA_FTT_READ_3D_UF},
    {PIKTA_FTT_READ_3D_FI, PIKTA_FTT_READ_3D_II, PIKTA_FTT_READ_3D_UI}};
constexpr ReadBlocks kBlocks2dArray = {
    {PIKTA_FTT_READ_2D_ARR_FF, PIKTA_FTT_READ_2D_ARR_IF, PIKTA_FTT_READ_2D_ARR_UF},
    {PIKTA_FTT_READ_2D_ARR_FI, PIKTA_FTT_READ_2D_ARR_II, PIKTA_FTT_READ_2D_ARR_UI}};

// The 1D cases ignore `result` and `coord`, as they have one float block each. Otherwise, a 2D
// read with result 'i' and coordinate 'f' takes float_coords[1], PIKTA_FTT_READ_2D_IF.
unsigned block_start(Dim dim, char result, char coord) {
  const ReadBlocks* blocks = nullptr;
  switch (dim) {
    case Dim::d1: return PIKTA_FTT_READ_1D_FF;
    case Dim::arr1: return PIKTA_FTT_READ_1D_ARR_FF;
    case Dim::d2:
      blocks = &kBlocks2d;
      break;
    case Dim::d3:
      blocks = &kBlocks3d;
      break;
    case Dim::arr2:
      blocks = &kBlocks2dArray;
      break;
  }
  // Reached with a null pointer only if `dim` is none of the five cases above.
  if (blocks == nullptr) std::abort();
  const int by_result = result == 'f' ? 0 : result == 'i' ? 1 : 2;
  return (coord == 'f' ? blocks->float_coords : blocks->int_coords)[by_result];
}

template <class V>
V to_vector(const reference::Lanes& lanes) {
  V v;
  std::memcpy(&v, lanes.bits, sizeof v);
  return v;
}

template <class V>
reference::Lanes from_vector(V v) {
  reference::Lanes lanes;
  std::memcpy(lanes.bits, &v, sizeof lanes.bits);
  return lanes;
}

// Calls the slot as a read of type Fn with coordinates of type Coord.
template <class Fn, class Coord>
reference::Lanes call(const pikta_slot* table, unsigned slot, const ImageDescriptor* desc,
                      const reference::Lanes& coord) {
  return from_vector(host::slot_function<Fn>(table, slot)(desc, to_vector<Coord>(coord)));
}

}  // namespace

unsigned single_read_slot(const reference::ReadFunction& fn) {
  return block_start(fn.dim, fn.result, fn.coord) + fn.sampler_mode;
}

reference::Lanes call_single_read(host::Variant variant, const reference::ReadFunction& fn,
                                  const ImageDescriptor* desc, const reference::Lanes& coord) {
  const pikta_slot* table = host::table(variant, host::Layout::transposed);
  const unsigned slot = single_read_slot(fn);
  const bool float_result = fn.result == 'f';
  // Signed and unsigned results share a function type, since both come back as integer lanes whose
  // bits are copied unchanged.
  if (fn.coord == 'f') {
    return float_result ? call<pikta_read_ff_fn, __m128>(table, slot, desc, coord)
                        : call<pikta_read_if_fn, __m128>(table, slot, desc, coord);
  }
  return float_result ? call<pikta_read_fi_fn, __m128i>(table, slot, desc, coord)
                      : call<pikta_read_ii_fn, __m128i>(table, slot, desc, coord);
}

std::string describe(const reference::ReadFunction& fn) {
  // Indexed by the value of Dim, so the order must follow its enumerators.
  static const char* const kDims[] = {"1d", "2d", "3d", "1d_arr", "2d_arr"};
  std::ostringstream out;
  out << "read_" << kDims[static_cast<int>(fn.dim)] << "_" << fn.result << fn.coord << " mode "
      << fn.sampler_mode;
  return out.str();
}

}  // namespace pikta::test
