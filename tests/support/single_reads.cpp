#include "tests/support/single_reads.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace pikta::test {

using reference::Dim;

namespace {

unsigned block_start(Dim dim, char result, char coord) {
  const bool float_coords = coord == 'f';
  switch (dim) {
    case Dim::d1: return PIKTA_FTT_READ_1D_FF;
    case Dim::arr1: return PIKTA_FTT_READ_1D_ARR_FF;
    case Dim::d2:
      if (float_coords)
        return result == 'f' ? PIKTA_FTT_READ_2D_FF
               : result == 'i' ? PIKTA_FTT_READ_2D_IF : PIKTA_FTT_READ_2D_UF;
      return result == 'f' ? PIKTA_FTT_READ_2D_FI
             : result == 'i' ? PIKTA_FTT_READ_2D_II : PIKTA_FTT_READ_2D_UI;
    case Dim::d3:
      if (float_coords)
        return result == 'f' ? PIKTA_FTT_READ_3D_FF
               : result == 'i' ? PIKTA_FTT_READ_3D_IF : PIKTA_FTT_READ_3D_UF;
      return result == 'f' ? PIKTA_FTT_READ_3D_FI
             : result == 'i' ? PIKTA_FTT_READ_3D_II : PIKTA_FTT_READ_3D_UI;
    case Dim::arr2:
      if (float_coords)
        return result == 'f' ? PIKTA_FTT_READ_2D_ARR_FF
               : result == 'i' ? PIKTA_FTT_READ_2D_ARR_IF : PIKTA_FTT_READ_2D_ARR_UF;
      return result == 'f' ? PIKTA_FTT_READ_2D_ARR_FI
             : result == 'i' ? PIKTA_FTT_READ_2D_ARR_II : PIKTA_FTT_READ_2D_ARR_UI;
  }
  std::abort();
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

}  // namespace

unsigned single_read_slot(const reference::ReadFunction& fn) {
  return block_start(fn.dim, fn.result, fn.coord) + fn.sampler_mode;
}

reference::Lanes call_single_read(host::Variant variant, const reference::ReadFunction& fn,
                                  const ImageDescriptor* desc, const reference::Lanes& coord) {
  const pikta_slot* table = host::table(variant, host::Layout::transposed);
  const unsigned slot = single_read_slot(fn);
  if (fn.coord == 'f') {
    const __m128 c = to_vector<__m128>(coord);
    if (fn.result == 'f') return from_vector(host::slot_function<pikta_read_ff_fn>(table, slot)(desc, c));
    return from_vector(host::slot_function<pikta_read_if_fn>(table, slot)(desc, c));
  }
  const __m128i c = to_vector<__m128i>(coord);
  if (fn.result == 'f') return from_vector(host::slot_function<pikta_read_fi_fn>(table, slot)(desc, c));
  return from_vector(host::slot_function<pikta_read_ii_fn>(table, slot)(desc, c));
}

std::string describe(const reference::ReadFunction& fn) {
  static const char* const kDims[] = {"1d", "2d", "3d", "1d_arr", "2d_arr"};
  std::ostringstream out;
  out << "read_" << kDims[static_cast<int>(fn.dim)] << "_" << fn.result << fn.coord << " mode "
      << fn.sampler_mode;
  return out.str();
}

}  // namespace pikta::test
