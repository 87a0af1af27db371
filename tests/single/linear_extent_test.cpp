// Reads at the far end of the longest axes.  On an axis of 2^31 texels, the
// most a max_coord can name, t = u - 0.5 of a linear read at u = s rounds to
// 2^31, beyond every 32-bit index, and the edge-like modes must still read the
// last texel, not the first.  On an axis whose extent a float cannot hold and
// rounds up (2^31 - 64, 2^24 + 3), s passes max_coord + 1, and the edge-like
// modes must not read beyond the last texel.  The nearest, integer-coordinate
// and group reads are checked at the same extents.
//
// The image is one texel across on its other axes: it is reserved without
// being committed, and only its first and last pages can be read, so a read
// anywhere else in it, or beyond its end (or, on an image placed at the start
// of a page, before its start), faults at once.  32-bit x86 has room for the
// axis of 2^24 + 3 texels only.
//
// clamp_repeat is checked at the seam: c - floor(c) of a tiny negative c
// rounds to 1.0 and u = s, where t rounds to the extent or beyond it, up to
// 2^31, beyond every 32-bit index; the read takes the first texel there.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/calls.h"
#include "tests/single/linear_checks.h"
#include "tests/single/nearest_support.h"
#include "tests/support/group_slots.h"

namespace pikta::test::linear {
namespace {

constexpr float kTwoPow31 = 2147483648.0f;
// The float below 2^31, and the normalized coordinate that gives it as u.
constexpr float kBelowTwoPow31 = 2147483520.0f;
constexpr float kOneLessUlp = 1.0f - 0x1p-24f;
constexpr std::int32_t kRowBelowTwoPow31 = 2147483520;

// Which end of the image meets an unreadable page where the extent fills no
// whole number of pages: the end (the image ends at the end of a page) or the
// start (it starts at the start of one).
enum class Flush { end, start };

// An image whose axis `axis` (0 x, 1 y, 2 z) has `extent` texels 4 bytes
// apart, and whose other axes have one; size is the float of the extent (the
// host's rounding).  Only the pages of the first and the last texel are
// readable, and the image ends at the end of a page, or starts at the start
// of one; their texels hold bytes that differ from texel to texel.
class FarAxisImage {
 public:
  FarAxisImage(int axis, std::int64_t extent, Flush flush = Flush::end) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t span = 4 * static_cast<std::size_t>(extent);
    const std::size_t pages = (span + page - 1) / page * page;
    bytes_ = pages + 2 * page;
    mapping_ = mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping_ == MAP_FAILED) std::abort();
    unsigned char* first_page = static_cast<unsigned char*>(mapping_) + page;
    const std::size_t start = flush == Flush::end ? pages - span : 0;
    const std::size_t last_page = (start + span - 1) / page * page;
    data_ = first_page + start;
    readable(first_page, page);
    readable(first_page + last_page, page);
    for (std::size_t i = 0; start + 4 * i < page; ++i) fill(i);
    for (std::size_t i = (last_page - start + 3) / 4; i < span / 4; ++i) fill(i);

    const std::int32_t max_coord = static_cast<std::int32_t>(extent - 1);
    for (int a = 0; a < 3; ++a) {
      desc_.max_coord[a] = a == axis ? max_coord : 0;
      desc_.size[a] = a == axis ? static_cast<float>(extent) : 1.0f;
    }
    desc_.row_pitch = axis == 1 ? 4 : 0;
    desc_.slice_pitch = axis == 2 ? 4 : 0;
    desc_.data = data_;
    desc_.read_constants = host::default_constants().read_constants();
    desc_.write_constants = host::default_constants().write_constants();
  }
  ~FarAxisImage() { munmap(mapping_, bytes_); }
  FarAxisImage(const FarAxisImage&) = delete;
  FarAxisImage& operator=(const FarAxisImage&) = delete;

  const ImageDescriptor* desc() const { return &desc_; }
  const std::int8_t* texel(std::int32_t i) const {
    return reinterpret_cast<const std::int8_t*>(data_ + 4 * static_cast<std::size_t>(i));
  }
  // The index of the float below the long axis's size.
  std::int32_t index_below_size() const {
    const float size = std::max({desc_.size[0], desc_.size[1], desc_.size[2]});
    return static_cast<std::int32_t>(std::nextafter(size, 0.0f));
  }
  const std::int8_t* last_texel() const {
    return texel(desc_.max_coord[0] + desc_.max_coord[1] + desc_.max_coord[2]);
  }

 private:
  static void readable(unsigned char* at, std::size_t bytes) {
    if (mprotect(at, bytes, PROT_READ | PROT_WRITE) != 0) std::abort();
  }
  void fill(std::size_t i) {
    for (int c = 0; c < 4; ++c) data_[4 * i + c] = static_cast<unsigned char>(i * 5 + c * 64);
  }

  void* mapping_ = nullptr;
  std::size_t bytes_ = 0;
  unsigned char* data_ = nullptr;
  ImageDescriptor desc_{};
};

struct LongAxis {
  const char* what;
  Dim dim;
  int axis;
};

const LongAxis kLongAxes[] = {
    {"2D, x", Dim::d2, 0}, {"2D, y", Dim::d2, 1},         {"3D, y", Dim::d3, 1},
    {"3D, z", Dim::d3, 2}, {"2D array, x", Dim::arr2, 0},
};

// What a read at the far end returns: the texel of index max_coord, of
// 2^31 - 128 (the float below 2^31), of the float below the axis's size, of
// index 0, the border colour, or the seam: the last and the first texel
// interpolated with weight 0.5.
enum class Texel { last, below_2_pow_31, below_size, first, border, seam };

struct FarRead {
  char coord;  // 'f' or 'i'
  unsigned mode;
  float c;         // float coordinate on the long axis
  std::int32_t n;  // integer coordinate on the long axis
  Texel expected;
};

constexpr FarRead floats_at(unsigned mode, float c, Texel expected) {
  return {'f', mode, c, 0, expected};
}
constexpr FarRead ints_at(unsigned mode, std::int32_t n, Texel expected) {
  return {'i', mode, 0.0f, n, expected};
}

// Reads that return the last texel on every axis whose s is at least its
// extent: the edge-like modes at u = s and every coordinate clamped or
// mirrored to it (for nearest reads a NaN or infinite mirrored coordinate
// too).
const FarRead kLastTexelReads[] = {
    // Linear: u = s (c = s - 0.5 rounds to s on the longest axes).
    floats_at(kEdge, kTwoPow31, Texel::last),
    floats_at(kEdge, kTwoPow31 - 0.5f, Texel::last),
    floats_at(kEdge, kInf, Texel::last),
    floats_at(kEdge, kNaN, Texel::last),
    floats_at(kEdge, 1e30f, Texel::last),
    floats_at(kNormEdge, 1.0f, Texel::last),
    floats_at(kNormEdge, 2.0f, Texel::last),
    floats_at(kNormEdge, kInf, Texel::last),
    floats_at(kNormEdge, kNaN, Texel::last),
    floats_at(kNormEdge, 1e30f, Texel::last),
    floats_at(kMirrored, 1.0f, Texel::last),
    floats_at(kMirrored, -1.0f, Texel::last),
    floats_at(kMirrored, 3.0f, Texel::last),
    // Nearest.
    floats_at(nearest::kEdge, kTwoPow31, Texel::last),
    floats_at(nearest::kEdge, kInf, Texel::last),
    floats_at(nearest::kEdge, kNaN, Texel::last),
    floats_at(nearest::kEdge, 1e30f, Texel::last),
    floats_at(nearest::kNormEdge, 1.0f, Texel::last),
    floats_at(nearest::kNormEdge, 2.0f, Texel::last),
    floats_at(nearest::kNormEdge, kInf, Texel::last),
    floats_at(nearest::kNormEdge, kNaN, Texel::last),
    floats_at(nearest::kNormEdge, 1e30f, Texel::last),
    floats_at(nearest::kNormMirrored, 1.0f, Texel::last),
    floats_at(nearest::kNormMirrored, -1.0f, Texel::last),
    floats_at(nearest::kNormMirrored, 3.0f, Texel::last),
    floats_at(nearest::kNormMirrored, kNaN, Texel::last),
    floats_at(nearest::kNormMirrored, -kInf, Texel::last),
    // Integer coordinates.
    ints_at(nearest::kEdge, kIntMax, Texel::last),
};

// Nearest clamp_none beyond the caller's limits: NaN, +inf and every
// coordinate from s - 1 texels on read the texel of the float below s.
// Where s rounds up from the extent, s - 1 can round back to s, past the
// last texel, and where s is 2^31 it is 2^31, beyond every 32-bit index: the
// float below s names the last texel for 2^24 + 3 texels (s = 2^24 + 4) and
// texel 2^31 - 128 on the longest axes.
const FarRead kBeyondTheImageReads[] = {
    floats_at(nearest::kNone, kNaN, Texel::below_size),
    floats_at(nearest::kNone, kInf, Texel::below_size),
    floats_at(nearest::kNone, 1e30f, Texel::below_size),
    floats_at(nearest::kNormNone, kNaN, Texel::below_size),
    floats_at(nearest::kNormNone, 1.0f, Texel::below_size),
    floats_at(nearest::kNormNone, kInf, Texel::below_size),
};

// Reads on the axis of 2^31 texels, where s = max_coord + 1 = 2^31 holds.
const FarRead kTwoPow31Reads[] = {
    // Linear: the float below s reads the texel there alone, as t rounds to
    // it (the edge fix-up does not reach below).
    floats_at(kEdge, kBelowTwoPow31, Texel::below_2_pow_31),
    floats_at(kNormEdge, kOneLessUlp, Texel::below_2_pow_31),
    floats_at(kMirrored, kOneLessUlp, Texel::below_2_pow_31),
    // Linear clamp: t = 2^31 is outside.
    floats_at(kClamp, kTwoPow31, Texel::border),
    floats_at(kClamp, kBelowTwoPow31, Texel::below_2_pow_31),
    floats_at(kNormClamp, 1.0f, Texel::border),
    // Nearest.
    floats_at(nearest::kEdge, kBelowTwoPow31, Texel::below_2_pow_31),
    floats_at(nearest::kClamp, kTwoPow31, Texel::border),
    floats_at(nearest::kClamp, kBelowTwoPow31, Texel::below_2_pow_31),
    // Integer coordinates.
    ints_at(nearest::kNone, kIntMax, Texel::last),
    ints_at(nearest::kClamp, kIntMax, Texel::last),
    ints_at(nearest::kEdge, kIntMin, Texel::first),
};

// The seam of clamp_repeat.  A negative c so small that c - floor(c) rounds
// to 1.0 gives u = s and a whole t at or beyond the extent (2^31 where s is
// 2^31): the first texel alone.  u = 0 gives t = -0.5: the last and the
// first texel.
const FarRead kRepeatSeamReads[] = {
    floats_at(kRepeat, -0x1p-25f, Texel::first),
    floats_at(kRepeat, -1e-10f, Texel::first),
    floats_at(kRepeat, 0.0f, Texel::seam),
    floats_at(kRepeat, -0.0f, Texel::seam),
    floats_at(nearest::kNormRepeat, -0x1p-25f, Texel::first),
    floats_at(nearest::kNormRepeat, -1e-10f, Texel::first),
};

// The extents, with the reads checked on each: 2^31 (s = 2^31 exactly), and
// three whose float rounds up: 2^31 - 64 and 2^31 - 1 (to s = 2^31) and
// 2^24 + 3 (to 2^24 + 4), on which only the last-texel and seam reads are
// certain.
struct Extent {
  const char* what;
  std::int64_t texels;
  bool two_pow_31_reads;
};

#if UINTPTR_MAX > 0xFFFFFFFFu
const Extent kExtents[] = {
    {"2^31 texels", std::int64_t{1} << 31, true},
    {"2^31 - 1 texels", (std::int64_t{1} << 31) - 1, false},
    {"2^31 - 64 texels", (std::int64_t{1} << 31) - 64, false},
    {"2^24 + 3 texels", (std::int64_t{1} << 24) + 3, false},
};
#else
const Extent kExtents[] = {{"2^24 + 3 texels", (std::int64_t{1} << 24) + 3, false}};
#endif

// The images read: every extent ending at the end of a page and, for the
// repeat seam, starting at the start of one too.
struct FarImage {
  const char* what;
  std::int64_t texels;
  Flush flush;
  std::vector<FarRead> reads;
};

std::vector<FarImage> far_images() {
  std::vector<FarImage> images;
  for (const Extent& e : kExtents) {
    FarImage at_end{
        e.what, e.texels, Flush::end, {std::begin(kLastTexelReads), std::end(kLastTexelReads)}};
    if (e.two_pow_31_reads)
      at_end.reads.insert(at_end.reads.end(), std::begin(kTwoPow31Reads), std::end(kTwoPow31Reads));
    at_end.reads.insert(at_end.reads.end(), std::begin(kRepeatSeamReads),
                        std::end(kRepeatSeamReads));
    at_end.reads.insert(at_end.reads.end(), std::begin(kBeyondTheImageReads),
                        std::end(kBeyondTheImageReads));
    images.push_back(std::move(at_end));
    images.push_back({e.what,
                      e.texels,
                      Flush::start,
                      {std::begin(kRepeatSeamReads), std::end(kRepeatSeamReads)}});
  }
  return images;
}

// What the messages say of an image.
std::string image_name(const FarImage& image) {
  return std::string(image.what) + (image.flush == Flush::start ? " from a page start" : "");
}

// The texel a read of `r` returns on `image`.
Lanes expected_texel(const FarAxisImage& image, const FarRead& r) {
  switch (r.expected) {
    case Texel::last: return converted(image.last_texel());
    case Texel::below_2_pow_31: return converted(image.texel(kRowBelowTwoPow31));
    case Texel::below_size: return converted(image.texel(image.index_below_size()));
    case Texel::first: return converted(image.texel(0));
    case Texel::seam: return lerp(converted(image.last_texel()), converted(image.texel(0)), 0.5f);
    case Texel::border: break;
  }
  return kZero;
}

// The coordinates of `r` on the long axis `a`: the short axes at the centre
// of their texel, layer 0, and the lanes an image kind does not use zero.
Lanes coordinates(const LongAxis& a, const FarRead& r) {
  Lanes coord = r.coord == 'i' ? ints(0, 0, 0) : floats(0.5f, 0.5f, 0.5f);
  if (a.dim != Dim::d3) coord.bits[2] = 0;
  coord.bits[a.axis] = r.coord == 'i' ? static_cast<std::uint32_t>(r.n) : bits(r.c);
  return coord;
}

TEST(FarEndOfTheLongestAxis, ReadsReturnTheTexelOfTheirIndex) {
  for (const FarImage& e : far_images()) {
    for (const LongAxis& a : kLongAxes) {
      const FarAxisImage image(a.axis, e.texels, e.flush);
      const ImageDescriptor* desc = image.desc();
      for (const FarRead& r : e.reads) {
        const Lanes coord = coordinates(a, r);
        const Lanes expected = expected_texel(image, r);
        const reference::ReadFunction fn{a.dim, 'f', r.coord, r.mode};
        EXPECT_LANES(expected, reference::read(*desc, fn, coord),
                     image_name(e) << ", " << a.what << ", " << describe(fn) << " at "
                                   << show(coord) << ": the reference");
        for (Variant v : variants()) {
          EXPECT_LANES(expected, call_single_read(v, fn, desc, coord),
                       image_name(e) << ", " << a.what << ", " << describe(fn) << " at "
                                     << show(coord) << ": " << host::variant_name(v));
        }
      }
    }
  }
}

// Every pixel of the four-pixel read (and for 2D images the eight-pixel read)
// of `mode` in `layout`, at the coordinates `lanes` (x, y, z of each pixel).
std::vector<Lanes> group_reads(Variant v, host::Layout layout, Dim dim, unsigned mode,
                               const ImageDescriptor* desc, const float (&lanes)[3][8]) {
  const host::VariantCalls& calls = host::variant_calls(v);
  alignas(32) float out4[16];
  alignas(32) float out8[32];
  std::vector<Lanes> pixels;
  if (dim == Dim::d3) {
    calls.read4_3d(read4_3d_slot(v, layout, mode), desc, lanes[0], lanes[1], lanes[2], out4);
  } else {
    calls.read4_2d(read4_2d_slot(v, layout, mode), desc, lanes[0], lanes[1], out4);
    calls.read8_2d(read8_2d_slot(v, layout, mode), desc, lanes[0], lanes[1], out8);
    for (int k = 0; k < 8; ++k) pixels.push_back(pixel_of(out8, 8, k, layout));
  }
  for (int k = 0; k < 4; ++k) pixels.push_back(pixel_of(out4, 4, k, layout));
  return pixels;
}

// The four- and eight-pixel reads select their texels by the same rules: every
// pixel of a group of the same coordinates is the texel above.
TEST(FarEndOfTheLongestAxis, GroupReadsReturnTheTexelOfTheirIndex) {
  for (const FarImage& e : far_images()) {
    for (const LongAxis& a : kLongAxes) {
      if (a.dim == Dim::arr2) continue;  // no group reads of array images
      const FarAxisImage image(a.axis, e.texels, e.flush);
      for (const FarRead& r : e.reads) {
        if (r.coord != 'f') continue;
        const Lanes coord = coordinates(a, r);
        const Lanes expected = expected_texel(image, r);
        float lanes[3][8];
        for (int axis = 0; axis < 3; ++axis)
          std::fill_n(lanes[axis], 8, from_bits(coord.bits[axis]));
        for (Variant v : variants()) {
          for (host::Layout layout : {host::Layout::untransposed, host::Layout::transposed}) {
            const std::vector<Lanes> pixels =
                group_reads(v, layout, a.dim, r.mode, image.desc(), lanes);
            for (std::size_t k = 0; k < pixels.size(); ++k) {
              EXPECT_LANES(expected, pixels[k],
                           image_name(e)
                               << ", " << a.what << ", group read mode " << r.mode << " at "
                               << show(coord) << ", pixel " << k << ": " << host::variant_name(v)
                               << (layout == host::Layout::transposed ? " transposed" : ""));
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace pikta::test::linear
