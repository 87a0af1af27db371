// An independent scalar model of the integral runs of the unnormalized
// linear clamp run reads: the runs whose steps are whole texels on both axes
// (row runs forward and backward, 2D runs).  Written from the rules alone; it
// shares no code with the library.
//
// Such a run zero-fills the groups that lie wholly outside, reads the groups
// that touch an edge with the four-pixel read (the border sample of each
// item), and computes the groups inside from the texels with the origin's
// weights: converted texels or raw bytes interpolated first and scaled
// after, then the two rows blended.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pikta::reference {

struct RunArgs {
  std::int32_t start;
  std::uint64_t count;
  float origin[2];
  float step[2];
};

// How a group of the run is computed.
enum class GroupKind {
  zeros,  // stored as zeros without a read
  edge,   // the four-pixel read: the border sample at each item's coordinate
  pass,   // from the texels with the origin's weights
};

struct IntegralRun {
  // Items in order, four floats R, G, B, A each, the padding items of the
  // last group included (4 x groups items).
  std::vector<float> items;
  std::vector<GroupKind> kinds;  // one per group
};

// The integral path's stores for the run `args` on `desc`, in the
// pixel-major (channel_major false) or the channel-major layout.  Returns
// false when the run does not take an integral path (no whole steps, an axis
// that fails the run-tolerance or range tests, both steps zero, or a run
// lying wholly outside).
bool integral_run(const ImageDescriptor& desc, const RunArgs& args, bool channel_major,
                  IntegralRun& result);

// One letter per group: 'z' zeros, 'e' edge group, 'p' pass.
std::string group_kinds(const IntegralRun& run);

}  // namespace pikta::reference
