// The scalar reference model (being written).
#include "tests/reference/reference.h"

#include <cstdlib>

namespace pikta::reference {

Lanes read(const ImageDescriptor&, const ReadFunction&, const Lanes&, Access*) { std::abort(); }

bool lanes_match(const Lanes&, const Lanes&, bool) { std::abort(); }

}  // namespace pikta::reference
