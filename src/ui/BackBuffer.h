#pragma once
#include <windows.h>

#include "win/Handles.h"

namespace havenlicht {

// A memory DC with a bitmap that is kept between paints and only rebuilt
// when a larger size is asked for: under Wine every new GDI bitmap costs a
// round trip to the server, so nothing creates one per paint.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();

  // The memory DC, holding a bitmap of at least width x height (the largest
  // size asked for so far) that is compatible with `reference`; what the
  // bitmap held before is kept while it is large enough. Throws Error
  // when GDI has no room left.
  HDC Prepare(HDC reference, int width, int height);
  HDC Dc() const { return dc_.Get(); }

 private:
  // Declared first, deleted last: the bitmap is selected out before either goes.
  win::MemoryDC dc_;
  win::GdiObject<HBITMAP> bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace havenlicht
