#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/core/Resample.h"
#include "win/Handles.h"

namespace havenlicht {

// A picture decoded from JPEG bytes with libjpeg into a top-down 24-bit DIB
// section, which stays selected in a memory DC of its own once drawn.
class JpegImage {
 public:
  // Decodes `size` bytes of a JPEG file. Throws Error when they are not
  // a JPEG picture libjpeg can read, or when GDI has no room for the bitmap.
  JpegImage(const std::uint8_t* data, std::size_t size);
  // A blank picture of width x height that stands for a picture of `design`
  // size at 96 dpi, to be filled through Rows(). Throws Error.
  JpegImage(int width, int height, SIZE design);
  JpegImage(const JpegImage&) = delete;
  JpegImage& operator=(const JpegImage&) = delete;
  ~JpegImage();

  // The picture of an RCDATA resource, decoded anew and not kept (pictures
  // are kept by PictureAtScale). Throws Error when the resource is missing
  // or not a JPEG picture.
  static std::unique_ptr<JpegImage> DecodeResource(int resourceId);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The size the picture stands for at 96 dpi: its own size, unless it was
  // made for another display scale.
  SIZE DesignSize() const { return design_; }
  void SetDesignSize(SIZE design) { design_ = design; }
  // The pixels, for reading and for filling a blank picture.
  PixelRows Rows() const { return {bits_, width_, height_, stride_}; }
  // Colour of pixel x, y (0, 0 the top-left); x, y must lie in the picture.
  COLORREF Pixel(int x, int y) const;

  // Draws the picture unscaled with its top-left corner at x, y (GDI copies
  // only the part inside the DC's clip region).
  void Draw(HDC dc, int x, int y) const;
  // Draws the picture stretched over `target`.
  void DrawStretched(HDC dc, const RECT& target) const;

 private:
  // Makes the DIB section and its DC; throws Error when GDI cannot.
  void CreateBitmap(int width, int height);

  int width_ = 0;
  int height_ = 0;
  SIZE design_{};
  int stride_ = 0;
  // The memory DC that holds the bitmap, made when the picture is first
  // drawn: a picture may be decoded on another thread, which then needs
  // no DC of the display.
  HDC SourceDC() const;

  win::GdiObject<HBITMAP> bitmap_;
  std::uint8_t* bits_ = nullptr;  // owned by bitmap_
  mutable win::MemoryDC dc_;      // holds bitmap_ selected once drawn
  mutable HGDIOBJ oldBitmap_ = nullptr;
};

}  // namespace havenlicht
