// The run read of unnormalized linear clamp: what its entry and every one of
// its paths share.
//
// Item n of a run is the bilinear sample at origin + step x n, a texel outside
// the image counting as (0, 0, 0, 0) and never being read.  The entry looks at
// the whole run once (selection.h) and hands it to one path: a zero fill, the
// zero-step run, the general border loop, a fractional row run, or one of the
// integral runs.
#pragma once

#include <pikta/pikta.h>

#include <cstdint>

#include "run/line.h"
#include "run/output.h"
#include "sampling/sampler.h"

namespace pikta::PIKTA_NS::array_border {

using simd::Layout;

// SamplerMode 17: unnormalized coordinates, linear filtering, clamp.
inline constexpr sampler::Sampler kSampler = sampler::from_mode(17);

// Which way a row run moves along its row: leftward (x step below zero) or
// rightward.
enum class Direction { leftward, rightward };

// The arguments of the call, as every path receives them.
template <Layout L>
struct BorderRun {
  const ImageDescriptor* desc;
  std::int32_t start;
  run::Count groups;
  run::Output<L> out;
  __m128 origin;
  __m128 step;
};

}  // namespace pikta::PIKTA_NS::array_border
