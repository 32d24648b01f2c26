#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/Handles.h"

namespace havenlicht {

// A picture decoded from JPEG bytes with libjpeg into a top-down 24-bit DIB
// section, which stays selected in a memory DC of its own for drawing.
class JpegImage {
 public:
  // Decodes `size` bytes of a JPEG file. Throws Error when they are not
  // a JPEG picture libjpeg can read, or when GDI has no room for the bitmap.
  JpegImage(const std::uint8_t* data, std::size_t size);
  JpegImage(const JpegImage&) = delete;
  JpegImage& operator=(const JpegImage&) = delete;
  ~JpegImage();

  // The picture of an RCDATA resource of the program file, decoded once per
  // process and kept until the process ends. Throws Error when the
  // resource is missing or not a JPEG picture.
  static const JpegImage& FromResource(int resourceId);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Colour of pixel x, y (0, 0 the top-left); x, y must lie in the picture.
  COLORREF Pixel(int x, int y) const;

  // Draws the picture unscaled with its top-left corner at x, y (GDI copies
  // only the part inside the DC's clip region).
  void Draw(HDC dc, int x, int y) const;
  // Draws the picture stretched over `target`.
  void DrawStretched(HDC dc, const RECT& target) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  win::GdiObject<HBITMAP> bitmap_;
  std::uint8_t* bits_ = nullptr;  // owned by bitmap_
  win::MemoryDC dc_;              // holds bitmap_ selected once decoded
  HGDIOBJ oldBitmap_ = nullptr;
};

}  // namespace havenlicht
