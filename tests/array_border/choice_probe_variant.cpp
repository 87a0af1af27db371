// The probe of one variant: the library's own choice, compiled with the
// variant's flags and namespace.
#include <cstring>

#include "array_border/selection.h"
#include "tests/array_border/choice_probe.h"

namespace pikta::test::PIKTA_NS {

namespace border = ::pikta::PIKTA_NS::array_border;

// Turns the chosen path into the text that tests compare, so a renamed string changes what they
// see. A value outside the enumerators falls through to "?".
const char* path_name(border::Path path) {
  switch (path) {
    case border::Path::zero_fill: return "zero_fill";
    case border::Path::zero_step: return "zero_step";
    case border::Path::general_loop: return "general_loop";
    case border::Path::forward_row: return "forward_row";
    case border::Path::backward_row: return "backward_row";
    case border::Path::plane_nonnegative_x: return "plane_nonnegative_x";
    case border::Path::plane_negative_x: return "plane_negative_x";
    case border::Path::leftward_fractional_row: return "leftward_fractional_row";
    case border::Path::rightward_fractional_row: return "rightward_fractional_row";
  }
  return "?";
}

BorderChoice border_choice(const ImageDescriptor* desc, const RunArgs& run) {
  // The unaligned loads take all four lanes of origin and step without asking for 16-byte
  // alignment of the arrays.
  const border::Choice c =
      border::choose(desc, run.start, run.count, _mm_loadu_ps(run.origin), _mm_loadu_ps(run.step));
  const border::IntegralStart& s = c.integral;
  // Initialised by position, so the order must follow the declaration of BorderChoice: swapping
  // neighbours of one type, such as k and ky, would still compile. Integral and row values are
  // both copied whatever the path, so read them together with path.
  BorderChoice out{path_name(c.path),
                   s.k,
                   s.ky,
                   s.first_column,
                   s.first_row,
                   s.width,
                   s.height,
                   s.i0x,
                   s.i0y,
                   s.i1x,
                   s.i1y,
                   s.a,
                   s.b,
                   s.exact_x,
                   s.exact_y,
                   {},
                   {},
                   c.row.top_row,
                   c.row.top,
                   c.row.bottom,
                   c.row.exact_y,
                   c.row.b};
  // The two vectors cannot initialise float arrays in the list above, where they are left as
  // zeros, so their lanes are stored here, lane 0 first.
  _mm_storeu_ps(out.row_t, c.row.t);
  _mm_storeu_ps(out.row_x, c.row.x);
  return out;
}

}  // namespace pikta::test::PIKTA_NS
