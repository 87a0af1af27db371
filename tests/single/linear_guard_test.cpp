// The linear clamp and clamp_edge reads never touch memory outside the image,
// for every float coordinate: images lie between PROT_NONE pages, so a stray
// load faults.  Also the reads on axes longer than 2^23 + 1 texels, where
// t = u - 0.5 rounds up to the extent and the first index would leave the
// image.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "tests/single/linear_checks.h"

namespace pikta::test::linear {
namespace {

// An image 1024 texels wide whose every row fills one page, with PROT_NONE
// pages before and after every row and around every slice or layer: no texel
// outside the image, on any side of any row of any slice, can be loaded.
class FencedImage {
 public:
  static constexpr int kWidth = 1024;

  FencedImage(ImageKind kind, int height, int depth) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (page != 4 * kWidth) std::abort();  // x86 pages are 4096 bytes
    // Per slice: row r at page 2r, a guard page after each row and one more
    // after the last, so that row -1 of a slice lands on a guard page too.
    const std::size_t row_pitch = 2 * page;
    const std::size_t slice_pitch = (2 * height + 2) * page;
    bytes_ = page + slice_pitch * depth;
    void* map = mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) std::abort();
    base_ = static_cast<unsigned char*>(map);
    unsigned char* data = base_ + page;
    for (int z = 0; z < depth; ++z) {
      for (int y = 0; y < height; ++y) {
        unsigned char* row = data + z * slice_pitch + y * row_pitch;
        if (mprotect(row, page, PROT_READ | PROT_WRITE) != 0) std::abort();
        for (int i = 0; i < 4 * kWidth; ++i)
          row[i] = static_cast<unsigned char>(pattern(i / 4, y, z, i % 4));
      }
    }
    const bool layered = kind != ImageKind::image2d && kind != ImageKind::image1d;
    desc_.max_coord[0] = kWidth - 1;
    desc_.max_coord[1] = height - 1;
    desc_.max_coord[2] = layered ? depth - 1 : 0;
    desc_.size[0] = static_cast<float>(kWidth);
    desc_.size[1] = static_cast<float>(height);
    desc_.size[2] = layered ? static_cast<float>(depth) : 0.0f;
    desc_.row_pitch = static_cast<std::int64_t>(row_pitch);
    desc_.slice_pitch = layered ? static_cast<std::int64_t>(slice_pitch) : 0;
    desc_.data = data;
    desc_.read_constants = host::default_constants().read_constants();
    desc_.write_constants = host::default_constants().write_constants();
  }
  ~FencedImage() {
    if (base_) munmap(base_, bytes_);
  }
  const ImageDescriptor* desc() const { return &desc_; }

 private:
  ImageDescriptor desc_{};
  unsigned char* base_ = nullptr;
  std::size_t bytes_ = 0;
};

// Positions in texel units that the rules single out on an axis of extent s.
std::vector<float> special_positions(float s) {
  return {kNaN,
          kInf,
          -kInf,
          1e30f,
          -1e30f,
          3e9f,
          -3e9f,
          -0.5f,
          -0.25f,
          -0.0f,
          0.0f,
          0.25f,
          0.5f,
          0.5f - 0x1p-25f,
          1.0f,
          s / 2,
          s - 0.5f,
          s - 0.25f,
          std::nextafter(s, 0.0f),
          s,
          std::nextafter(s, kInf),
          s + 0.25f,
          s + 0.5f,
          s + 1.0f};
}

// The coordinate lane for position p: p itself, or p / s for normalized modes.
float coordinate(unsigned mode, float p, float s) {
  return normalized(mode) && std::isfinite(p) && std::fabs(p) < 1e9f ? p / s : p;
}

const unsigned kSafeModes[] = {kClamp, kEdge, kNormClamp, kNormEdge};

// Reads at every combination of special positions on the filtered axes; the
// layer lane takes special values as well.  A fault ends the test binary.
void sweep(Variant v, Dim dim, const ImageDescriptor* desc) {
  const bool one_row = dim == Dim::d1 || dim == Dim::arr1;
  const bool three_axes = dim == Dim::d3;
  const bool layered = dim == Dim::arr1 || dim == Dim::arr2;
  const std::vector<float> xs = special_positions(desc->size[0]);
  const std::vector<float> ys =
      dim == Dim::d1 ? std::vector<float>{0.5f} : special_positions(desc->size[1]);
  std::vector<float> zs = {0.0f};
  if (three_axes) zs = special_positions(desc->size[2]);
  if (layered) zs = {kNaN, kInf, -kInf, -1.0f, 0.5f, desc->size[2] - 0.5f, 1e30f};
  for (unsigned mode : kSafeModes) {
    if (one_row && mode != kClamp && mode != kNormClamp) continue;
    for (float x : xs) {
      for (float y : ys) {
        for (float z : zs) {
          const float cx = coordinate(mode, x, desc->size[0]);
          const float cy = dim == Dim::d1 ? y : coordinate(mode, y, desc->size[1]);
          const float cz = three_axes ? coordinate(mode, z, desc->size[2]) : z;
          read(v, dim, mode, desc, floats(cx, cy, cz, kNaN));
        }
      }
    }
  }
}

class LinearGuard : public LinearRead {};

TEST_P(LinearGuard, FencedRowsAndSlices) {
  {
    FencedImage image(ImageKind::image2d, 3, 1);
    sweep(GetParam(), Dim::d2, image.desc());
  }
  {
    FencedImage line(ImageKind::image1d, 1, 1);
    sweep(GetParam(), Dim::d1, line.desc());
    sweep(GetParam(), Dim::d2, line.desc());
  }
  {
    FencedImage volume(ImageKind::image3d, 2, 3);
    sweep(GetParam(), Dim::d3, volume.desc());
  }
  {
    FencedImage layers(ImageKind::array2d, 3, 3);
    sweep(GetParam(), Dim::arr2, layers.desc());
  }
  {
    FencedImage line_layers(ImageKind::array1d, 1, 3);
    sweep(GetParam(), Dim::arr1, line_layers.desc());
    sweep(GetParam(), Dim::arr2, line_layers.desc());
  }
}

TEST_P(LinearGuard, ImagesAtPageEdges) {
  for (Guard guard : {Guard::image_at_start, Guard::image_at_end, Guard::rows_at_page_end}) {
    for (int width : {1, 4, 13}) {
      Image plane(image_spec(ImageKind::image2d, width, 7, 1, guard));
      sweep(GetParam(), Dim::d2, plane.desc());
      Image line(image_spec(ImageKind::image1d, width, 1, 1, guard));
      sweep(GetParam(), Dim::d1, line.desc());
      sweep(GetParam(), Dim::d2, line.desc());
      Image line_layers(image_spec(ImageKind::array1d, width, 1, 4, guard));
      sweep(GetParam(), Dim::arr1, line_layers.desc());
      Image layers(image_spec(ImageKind::array2d, width, 3, 4, guard));
      sweep(GetParam(), Dim::arr2, layers.desc());
    }
    Image volume(image_spec(ImageKind::image3d, 5, 3, 4, guard));
    sweep(GetParam(), Dim::d3, volume.desc());
    Image cell(image_spec(ImageKind::image3d, 1, 1, 1, guard));
    sweep(GetParam(), Dim::d3, cell.desc());
  }
}

// ---- Axes longer than 2^23 + 1 texels --------------------------------------------
//
// With s = 2^24 + 8 and u = s, t = u - 0.5 rounds up to s: the first index
// would be max_coord + 1, the texel just past the row, slice or image, where
// the guard page starts.  The edge-like modes read the last texel instead and
// clamp_repeat wraps to texel 0.

constexpr int kLong = (1 << 24) + 8;

struct LongAxis {
  const char* what;
  Dim dim;
  ImageSpec shape;
  int axis;  // the long one
};

std::vector<LongAxis> long_axes() {
  return {
      {"2D, x", Dim::d2, image_spec(ImageKind::image2d, kLong, 1), 0},
      {"2D, y", Dim::d2, image_spec(ImageKind::image2d, 1, kLong), 1},
      {"3D, x", Dim::d3, image_spec(ImageKind::image3d, kLong, 1, 1), 0},
      {"3D, y", Dim::d3, image_spec(ImageKind::image3d, 1, kLong, 1), 1},
      {"3D, z", Dim::d3, image_spec(ImageKind::image3d, 1, 1, kLong), 2},
      {"2D array, x", Dim::arr2, image_spec(ImageKind::array2d, kLong, 1, 1), 0},
      {"2D array, y", Dim::arr2, image_spec(ImageKind::array2d, 1, kLong, 1), 1},
  };
}

TEST_P(LinearGuard, LongAxesStayInsideTheImage) {
  for (const LongAxis& a : long_axes()) {
    Image image(a.shape);  // pages are mapped lazily: only the texels written are touched
    const int last = kLong - 1;
    // Distinct texels at both ends of the long axis (the other axes at 0).
    const auto texel_at = [&](int index) -> std::int8_t* {
      int i[3] = {0, 0, 0};
      i[a.axis] = index;
      return image.pixel(i[0], i[1], i[2]);
    };
    for (int c = 0; c < 4; ++c) {
      texel_at(0)[c] = static_cast<std::int8_t>(10 + c);
      texel_at(last)[c] = static_cast<std::int8_t>(-20 - c);
      texel_at(last - 1)[c] = static_cast<std::int8_t>(30 + c);
    }
    const auto expect_texel = [&](int index) {
      int i[3] = {0, 0, 0};
      i[a.axis] = index;
      return texel(image, i[0], i[1], i[2]);
    };
    // Coordinates at the centre of texel 0 on the other axes (layer 0).
    const auto at_position = [&](unsigned mode, float c) {
      Lanes coord = normalized(mode)
                        ? floats(0.5f / image.desc()->size[0], 0.5f / image.desc()->size[1],
                                 0.5f / image.desc()->size[2])
                        : floats(0.5f, 0.5f, 0.5f);
      if (a.dim == Dim::arr2) coord.bits[2] = bits(0.0f);
      coord.bits[a.axis] = bits(c);
      return linear::read(GetParam(), a.dim, mode, image.desc(), coord);
    };
    const float s = static_cast<float>(kLong);
    for (float c : {s, kInf, kNaN, 1e30f}) {
      EXPECT_LANES(expect_texel(last), at_position(kEdge, c), a.what << ", clamp_edge " << c);
    }
    for (float c : {1.0f, kInf, kNaN}) {
      EXPECT_LANES(expect_texel(last), at_position(kNormEdge, c), a.what << ", normalized " << c);
    }
    for (float c : {1.0f, -1.0f, 3.0f}) {
      EXPECT_LANES(expect_texel(last), at_position(kMirrored, c), a.what << ", mirrored " << c);
    }
    // c - floor(c) rounds to 1.0: u = s, and the index wraps to 0.
    EXPECT_LANES(expect_texel(0), at_position(kRepeat, -1e-10f), a.what << ", repeat seam");
    // Below the edge the index is left as it is: u = s - 2 gives t = s - 2.
    EXPECT_LANES(expect_texel(last - 1), at_position(kEdge, s - 2.0f),
                 a.what << ", clamp_edge inside");
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, LinearGuard, ::testing::ValuesIn(variants()), variant_name);

}  // namespace
}  // namespace pikta::test::linear
