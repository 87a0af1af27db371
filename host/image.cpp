#include "host/image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

[[noreturn]] void fail_layout(const char* what) {
  std::fprintf(stderr, "host image: %s\n", what);
  std::abort();
}

// Address space only: nothing is readable, and nothing takes memory, until
// make_readable() opens the ranges that hold pixels.
void* reserve_bytes(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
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

Image::Image(const ImageSpec& image_spec, const ConstantBlocks& constants) : shape_(image_spec) {
  if (is_one_row(shape_.kind)) shape_.height = 1;
  if (!has_layers(shape_.kind)) shape_.depth = 1;
  const std::size_t page = page_size();
  const std::size_t row_bytes = 4 * static_cast<std::size_t>(shape_.width);
  const std::size_t rows = static_cast<std::size_t>(shape_.height) * shape_.depth;
  if (shape_.guard == Guard::rows_at_page_end || shape_.guard == Guard::rows_at_page_start) {
    lay_out_rows(page, row_bytes, rows);
  } else {
    lay_out_image(page, row_bytes);
  }
  make_readable();

  const bool layered = has_layers(shape_.kind);
  desc_.max_coord[0] = shape_.width - 1;
  desc_.max_coord[1] = shape_.height - 1;
  desc_.max_coord[2] = layered ? shape_.depth - 1 : 0;
  desc_.size[0] = static_cast<float>(shape_.width);
  desc_.size[1] = static_cast<float>(shape_.height);
  desc_.size[2] = layered ? static_cast<float>(shape_.depth) : 0.0f;
  desc_.row_pitch = shape_.zero_row_pitch ? 0 : static_cast<std::int64_t>(row_pitch_);
  desc_.slice_pitch = layered ? static_cast<std::int64_t>(slice_pitch_) : 0;
  desc_.data = data_;
  desc_.read_constants = constants.read_constants();
  desc_.write_constants = constants.write_constants();
}

// The image in one piece: a guard page before it, its bytes, a guard page
// after it; the image moved against the start or the end.
void Image::lay_out_image(std::size_t page, std::size_t row_bytes) {
  row_pitch_ = shape_.row_pitch ? shape_.row_pitch : row_bytes;
  slice_pitch_ = shape_.slice_pitch ? shape_.slice_pitch : row_pitch_ * shape_.height;
  // The bytes from the first to one past the last pixel.
  const std::size_t span =
      (shape_.depth - 1) * slice_pitch_ + (shape_.height - 1) * row_pitch_ + row_bytes;
  const std::size_t payload = round_up(span + shape_.data_offset, page);
  mapping_bytes_ = payload + 2 * page;
  mapping_ = reserve_bytes(mapping_bytes_);
  if (shape_.guard == Guard::none) {
    readable_ = {{0, mapping_bytes_}};
  } else {
    readable_ = {{page, payload}};
  }
  auto* base = static_cast<unsigned char*>(mapping_);
  data_ = shape_.guard == Guard::image_at_end ? base + page + payload - span - shape_.data_offset
                                             : base + page + shape_.data_offset;
}

// Every row on pages of its own: readable from the page that holds its first
// byte to the page that holds its last, with a PROT_NONE page right after
// (rows_at_page_end) or right before (rows_at_page_start) it.
void Image::lay_out_rows(std::size_t page, std::size_t row_bytes, std::size_t rows) {
  row_pitch_ = shape_.row_pitch ? shape_.row_pitch : round_up(row_bytes, page) + page;
  slice_pitch_ = shape_.slice_pitch ? shape_.slice_pitch : row_pitch_ * shape_.height;
  const bool at_end = shape_.guard == Guard::rows_at_page_end;
  // Row 0 lies this far past the first page boundary after the leading guard
  // page: it ends data_offset bytes before a page boundary, or starts
  // data_offset bytes after one.
  const std::size_t lead =
      at_end ? round_up(row_bytes + shape_.data_offset, page) - shape_.data_offset - row_bytes
             : shape_.data_offset;
  std::vector<std::size_t> starts;  // of every row, from the mapping's start
  for (int z = 0; z < shape_.depth; ++z)
    for (int y = 0; y < shape_.height; ++y)
      starts.push_back(page + lead + z * slice_pitch_ + y * row_pitch_);
  std::sort(starts.begin(), starts.end());
  readable_.clear();
  for (std::size_t start : starts) {
    const std::size_t end = round_up(start + row_bytes, page);
    std::size_t first = start / page * page;
    if (shape_.mapped_row_end != 0 && shape_.mapped_row_end < row_bytes)
      first = (start + row_bytes - shape_.mapped_row_end) / page * page;
    readable_.emplace_back(first, end - first);
  }
  // The guard page of each row must not hold any byte of the next row (or,
  // at row starts, of the previous one).
  for (std::size_t r = 0; r + 1 < rows; ++r) {
    const std::size_t end = readable_[r].first + readable_[r].second;
    if (end + page > readable_[r + 1].first)
      fail_layout("the pitches leave no guard page between rows");
  }
  mapping_bytes_ = readable_.back().first + readable_.back().second + page;
  mapping_ = reserve_bytes(mapping_bytes_);
  data_ = static_cast<unsigned char*>(mapping_) + page + lead;
}

Image::~Image() { munmap(mapping_, mapping_bytes_); }

void Image::make_readable() {
  auto* base = static_cast<unsigned char*>(mapping_);
  for (const auto& [offset, bytes] : readable_)
    protect(base + offset, bytes, PROT_READ | PROT_WRITE);
}

void Image::set_readable(bool readable) {
  if (readable) {
    make_readable();
  } else {
    protect(mapping_, mapping_bytes_, PROT_NONE);
  }
}

std::int8_t* Image::pixel(int x, int y, int z) {
  return reinterpret_cast<std::int8_t*>(data_ + 4 * static_cast<std::size_t>(x) + row_pitch_ * y +
                                        slice_pitch_ * z);
}

const std::int8_t* Image::pixel(int x, int y, int z) const {
  return const_cast<Image*>(this)->pixel(x, y, z);
}

}  // namespace pikta::host
