// The scalar model of the four-pixel reads of 2D images: the path a group of
// four lanes takes, and the value of each lane on it.  Built on the single-read
// model; like it, it shares no code with the library.
#pragma once

#include <pikta/pikta.h>

#include "tests/reference/reference.h"

namespace pikta::reference {

// The paths of a four-pixel read, as the group's indices choose them.
enum class GroupPath { nearest, border, consecutive, pairs, general };

struct GroupRead {
  GroupPath path;
  Lanes pixel[4];  // R, G, B, A of each pixel, as bits
};

// The four-pixel read of SamplerMode `mode` at (x[k], y[k]).
GroupRead read4_2d(const ImageDescriptor& desc, unsigned mode, const float x[4], const float y[4]);

const char* path_name(GroupPath path);

}  // namespace pikta::reference
