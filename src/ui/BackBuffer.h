#pragma once
#include <windows.h>

#include "win/Handles.h"

namespace havenlicht {

// A memory DC with a bitmap that is kept between paints and only rebuilt
// when the size changes: under Wine every new GDI bitmap costs a round trip
// to the server, so a control never creates one per paint.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();

  // The memory DC, holding a bitmap of at least width x height that is
  // compatible with `reference`. Throws AppError when GDI has no room left.
  HDC Prepare(HDC reference, int width, int height);
  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  HDC dc_ = nullptr;
  win::GdiObject<HBITMAP> bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace havenlicht
