#include "ui/BackBuffer.h"

#include <algorithm>

#include "base/Error.h"

namespace havenlicht {

BackBuffer::~BackBuffer() {
  if (oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
}

HDC BackBuffer::Prepare(HDC reference, int width, int height) {
  if (!dc_) {
    dc_ = win::MemoryDC(reference);
    if (!dc_) throw Error(ErrorKind::DrawingSurface);
  }
  if (bitmap_ && width <= width_ && height <= height_) return dc_.Get();
  // Grows to hold the largest size asked for so far, so that one buffer can
  // serve controls of different sizes without being rebuilt.
  width = std::max({width, width_, 1});
  height = std::max({height, height_, 1});
  win::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(reference, width, height));
  if (!bitmap) throw Error(ErrorKind::DrawingSurface);
  HGDIOBJ previous = SelectObject(dc_.Get(), bitmap.Get());
  if (!oldBitmap_) oldBitmap_ = previous;
  bitmap_ = std::move(bitmap);  // the former bitmap is no longer selected here
  width_ = width;
  height_ = height;
  return dc_.Get();
}

}  // namespace havenlicht
