// Images as a host allocates them, optionally between PROT_NONE guard pages so
// that any read or write outside the image faults at once.
#pragma once

#include <pikta/pikta.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/constants.h"

namespace pikta::host {

enum class ImageKind { image1d, image2d, image3d, array1d, array2d };

enum class Guard {
  none,                // plain allocation
  image_at_start,      // a guard page ends right before the first byte of the image
  image_at_end,        // a guard page starts right after the last byte of the image
  rows_at_page_end,    // every row ends at a page end and is followed by a guard page
  rows_at_page_start,  // every row starts at a page start, right after a guard page
};

// data_offset and the pitches below can move rows off the page boundaries by
// a few bytes.  In the row modes only the pages that hold pixels are mapped readable: the
// rest of the range, guard pages and the gaps of a large pitch, stays
// PROT_NONE and takes no memory, so pitches of 2^31 bytes and more cost no
// more than the rows themselves.

struct ImageSpec {
  ImageKind kind = ImageKind::image2d;
  int width = 1;
  int height = 1;  // 1 for 1D and 1D-array images
  int depth = 1;   // depth of a 3D image, layer count of an array image
  // Byte pitches; 0 chooses the tight pitch (in the row modes: each row on
  // pages of its own with a guard page between rows).  A pitch given to a
  // row mode must leave room for the guard page beside every row; a pitch
  // that is no multiple of the page size shifts each row against the pages
  // (e.g. a row pitch of k pages - 1 puts row r r bytes before its guard).
  std::size_t row_pitch = 0;
  std::size_t slice_pitch = 0;
  // The second convention for 1D and 1D-array images: row_pitch 0.
  bool zero_row_pitch = false;
  Guard guard = Guard::image_at_end;
  // Bytes between the image and its guard page, for images whose pixels are
  // not 4-byte aligned: the first pixel lies that far after the start of its
  // page (none, image_at_start, rows_at_page_start), the last pixel of the
  // image (image_at_end) or of row 0 (rows_at_page_end) ends that far before
  // the guard page.
  std::size_t data_offset = 0;
  // Row modes only: how many bytes at the end of each row are mapped (whole
  // pages, from the page that holds the first of them); 0 maps every row
  // whole.  The rest of each row stays PROT_NONE, so that a row of 2^25
  // texels and more costs only the pages near its end.  Only those pixels
  // may be written (fill() writes every pixel).
  std::size_t mapped_row_end = 0;
};

class Image {
 public:
  explicit Image(const ImageSpec& image_spec,
                 const ConstantBlocks& constants = default_constants());
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const ImageDescriptor* desc() const { return &desc_; }
  ImageDescriptor* mutable_desc() { return &desc_; }
  const ImageSpec& image_spec() const { return shape_; }
  int width() const { return shape_.width; }
  int height() const { return shape_.height; }
  int depth() const { return shape_.depth; }

  std::int8_t* pixel(int x, int y = 0, int z = 0);
  const std::int8_t* pixel(int x, int y = 0, int z = 0) const;

  // Makes every byte of the image's mapping unreadable (false) or restores
  // it (true), guard pages staying PROT_NONE, so that a test can see that a
  // call reads no pixel at all.
  void set_readable(bool readable);

  // Sets every byte of every pixel to fn(x, y, z, channel).
  template <class Fn>
  void fill(Fn fn) {
    for (int z = 0; z < shape_.depth; ++z)
      for (int y = 0; y < shape_.height; ++y)
        for (int x = 0; x < shape_.width; ++x)
          for (int c = 0; c < 4; ++c) pixel(x, y, z)[c] = static_cast<std::int8_t>(fn(x, y, z, c));
  }

 private:
  ImageDescriptor desc_{};
  ImageSpec shape_;
  void lay_out_rows(std::size_t page, std::size_t row_bytes, std::size_t rows);
  void lay_out_image(std::size_t page, std::size_t row_bytes);
  void make_readable();

  void* mapping_ = nullptr;
  std::size_t mapping_bytes_ = 0;
  std::size_t row_pitch_ = 0;  // the real distance between rows in memory
  std::size_t slice_pitch_ = 0;
  unsigned char* data_ = nullptr;
  // The readable ranges: offset and length in the mapping.  Everything else
  // is PROT_NONE.
  std::vector<std::pair<std::size_t, std::size_t>> readable_;
};

}  // namespace pikta::host
