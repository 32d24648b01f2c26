#include "ui/BackBuffer.h"

#include "app/core/AppError.h"

namespace havenlicht {

BackBuffer::~BackBuffer() {
  if (dc_) {
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
}

HDC BackBuffer::Prepare(HDC reference, int width, int height) {
  if (!dc_) {
    dc_ = CreateCompatibleDC(reference);
    if (!dc_)
      throw AppError(
          "Zeichenfl\xE4"
          "che kann nicht erzeugt werden");
  }
  if (bitmap_ && width == width_ && height == height_) return dc_;
  win::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(reference, width > 0 ? width : 1, height > 0 ? height : 1));
  if (!bitmap)
    throw AppError(
        "Zeichenfl\xE4"
        "che kann nicht erzeugt werden");
  HGDIOBJ previous = SelectObject(dc_, bitmap.Get());
  if (!oldBitmap_) oldBitmap_ = previous;
  bitmap_ = std::move(bitmap);  // the former bitmap is no longer selected here
  width_ = width;
  height_ = height;
  return dc_;
}

}  // namespace havenlicht
