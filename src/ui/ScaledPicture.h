#pragma once
#include <windows.h>

#include <thread>
#include <vector>

#include "ui/core/DpiScale.h"
#include "win/Handles.h"

namespace havenlicht {

class JpegImage;

// The program's pictures at a display scale. Each exists twice in the
// program file: as drawn for 96 dpi (resource id) and drawn at twice that
// size (id + IDR_TWICE). Up to 96 dpi the first is used, above it the
// second; the one chosen is resampled smoothly to the 96-dpi size scaled,
// so that only it is decoded, and nothing is resampled at 96 dpi.

// The picture of a JPEG RCDATA resource at `scale`, made once per resource
// and scale and kept until the process ends (or released): the program's
// one store of pictures. One that a PicturePreparation is still making is
// waited for. Throws Error.
const JpegImage& PictureAtScale(int resourceId, const DpiScale& scale);
// Frees the picture PictureAtScale keeps for the resource at `scale`; the
// next call makes it anew. References to it are no longer valid.
void ReleasePictureAtScale(int resourceId, const DpiScale& scale);

// Makes the pictures of the resources at `scale` on a thread of its own,
// in the given order, for PictureAtScale to hand out: while the program's
// first window is made (the window system starting up takes longer than
// decoding every picture), the pictures are decoded on another processor.
// A picture that fails is left to PictureAtScale, which
// then reports it. The thread is waited for when this goes.
class PicturePreparation {
 public:
  PicturePreparation(std::vector<int> resourceIds, const DpiScale& scale);
  ~PicturePreparation();
  PicturePreparation(const PicturePreparation&) = delete;
  PicturePreparation& operator=(const PicturePreparation&) = delete;

 private:
  std::thread thread_;
};

// A BITMAP resource of 24 bits per pixel whose bottom-left pixel's colour
// is its see-through background, at `scale`. That colour stays out of the
// resampling, so that no edge takes on a tint of it.
struct Glyph {
  win::GdiObject<HBITMAP> bitmap;
  SIZE size{};
  COLORREF seeThrough = 0;
};
// Made once per resource and scale and kept until the process ends (the
// buttons that show it select it into a DC of their own only while they
// draw). Throws Error when the resource is missing or not of 24 bits per
// pixel.
const Glyph& GlyphAtScale(int resourceId, const DpiScale& scale);

}  // namespace havenlicht
