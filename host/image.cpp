#include "host/image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace pikta::host {

namespace {

std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::abort();
}

void* map_bytes(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) fail("mmap");
  return p;
}

void protect(void* at, std::size_t bytes, int access) {
  if (mprotect(at, bytes, access) != 0) fail("mprotect");
}

bool has_layers(ImageKind kind) {
  return kind == ImageKind::image3d || kind == ImageKind::array1d || kind == ImageKind::array2d;
}

bool is_one_row(ImageKind kind) { return kind == ImageKind::image1d || kind == ImageKind::array1d; }

}  // namespace

Image::Image(const ImageSpec& image_spec, const ConstantBlocks& constants) : spec_(image_spec) {
  if (is_one_row(spec_.kind)) spec_.height = 1;
  if (!has_layers(spec_.kind)) spec_.depth = 1;
  const std::size_t page = page_size();
  const std::size_t row_bytes = 4 * static_cast<std::size_t>(spec_.width);
  const std::size_t rows = static_cast<std::size_t>(spec_.height) * spec_.depth;

  auto guard = [&](std::size_t offset) { guards_.emplace_back(offset, page); };
  if (spec_.guard == Guard::rows_at_page_end || spec_.guard == Guard::rows_at_page_start) {
    // Row r occupies its own span of pages, at the end of the span followed by
    // a guard page, or at its start right after one.
    row_pitch_ = round_up(row_bytes, page) + page;
    slice_pitch_ = row_pitch_ * spec_.height;
    mapping_bytes_ = page + row_pitch_ * rows;
    mapping_ = map_bytes(mapping_bytes_);
    auto* base = static_cast<unsigned char*>(mapping_);
    guard(0);
    for (std::size_t r = 0; r < rows; ++r) guard(page + (r + 1) * row_pitch_ - page);
    data_ = spec_.guard == Guard::rows_at_page_end ? base + page + row_pitch_ - page - row_bytes
                                                   : base + page;
  } else {
    row_pitch_ = spec_.row_pitch ? spec_.row_pitch : row_bytes;
    slice_pitch_ = spec_.slice_pitch ? spec_.slice_pitch : row_pitch_ * spec_.height;
    // The bytes from the first to one past the last pixel.
    const std::size_t span =
        (spec_.depth - 1) * slice_pitch_ + (spec_.height - 1) * row_pitch_ + row_bytes;
    const std::size_t payload = round_up(span + spec_.data_offset, page);
    mapping_bytes_ = payload + 2 * page;
    mapping_ = map_bytes(mapping_bytes_);
    auto* base = static_cast<unsigned char*>(mapping_);
    if (spec_.guard != Guard::none) {
      guard(0);
      guard(page + payload);
    }
    data_ = spec_.guard == Guard::image_at_end ? base + page + payload - span
                                               : base + page + spec_.data_offset;
  }
  protect_guards();

  const bool layered = has_layers(spec_.kind);
  desc_.max_coord[0] = spec_.width - 1;
  desc_.max_coord[1] = spec_.height - 1;
  desc_.max_coord[2] = layered ? spec_.depth - 1 : 0;
  desc_.size[0] = static_cast<float>(spec_.width);
  desc_.size[1] = static_cast<float>(spec_.height);
  desc_.size[2] = layered ? static_cast<float>(spec_.depth) : 0.0f;
  desc_.row_pitch = spec_.zero_row_pitch ? 0 : static_cast<std::int64_t>(row_pitch_);
  desc_.slice_pitch = layered ? static_cast<std::int64_t>(slice_pitch_) : 0;
  desc_.data = data_;
  desc_.read_constants = constants.read_constants();
  desc_.write_constants = constants.write_constants();
}

Image::~Image() { munmap(mapping_, mapping_bytes_); }

void Image::protect_guards() {
  auto* base = static_cast<unsigned char*>(mapping_);
  for (const auto& [offset, bytes] : guards_) protect(base + offset, bytes, PROT_NONE);
}

void Image::set_readable(bool readable) {
  protect(mapping_, mapping_bytes_, readable ? PROT_READ | PROT_WRITE : PROT_NONE);
  if (readable) protect_guards();
}

std::int8_t* Image::pixel(int x, int y, int z) {
  return reinterpret_cast<std::int8_t*>(data_ + 4 * static_cast<std::size_t>(x) + row_pitch_ * y +
                                        slice_pitch_ * z);
}

const std::int8_t* Image::pixel(int x, int y, int z) const {
  return const_cast<Image*>(this)->pixel(x, y, z);
}

}  // namespace pikta::host
