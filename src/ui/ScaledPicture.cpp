#include "ui/ScaledPicture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/Error.h"
#include "resource.h"
#include "ui/JpegImage.h"
#include "ui/core/Resample.h"

namespace havenlicht {

namespace {

// The drawing to start from: the one for 96 dpi up to that scale, the one
// at twice the size above it.
bool UsesTwiceSize(const DpiScale& scale) { return scale.Dpi() > DpiScale::kDesignDpi; }

std::map<std::pair<int, int>, std::unique_ptr<JpegImage>>& MadePictures() {
  static std::map<std::pair<int, int>, std::unique_ptr<JpegImage>> made;
  return made;
}

}  // namespace

const JpegImage& PictureAtScale(int resourceId, const DpiScale& scale) {
  if (scale.IsDesign()) return JpegImage::FromResource(resourceId);
  auto& made = MadePictures();
  auto key = std::make_pair(resourceId, scale.Dpi());
  if (auto it = made.find(key); it != made.end()) return *it->second;

  int factor = UsesTwiceSize(scale) ? 2 : 1;
  std::unique_ptr<JpegImage> drawn = JpegImage::DecodeResource(factor == 2 ? resourceId + IDR_TWICE : resourceId);
  SIZE design{drawn->Width() / factor, drawn->Height() / factor};
  int width = scale(design.cx);
  int height = scale(design.cy);
  if (width != drawn->Width() || height != drawn->Height()) {
    auto resampled = std::make_unique<JpegImage>(width, height, design);
    Resample(drawn->Rows(), resampled->Rows());
    drawn = std::move(resampled);  // the decoded drawing goes; only the result is kept
  } else {
    drawn->SetDesignSize(design);  // exactly twice the size (192 dpi): the drawing as it is
  }
  return *made.emplace(key, std::move(drawn)).first->second;
}

void ReleasePictureAtScale(int resourceId, const DpiScale& scale) {
  if (scale.IsDesign())
    JpegImage::ReleaseResource(resourceId);
  else
    MadePictures().erase({resourceId, scale.Dpi()});
}

namespace {

Glyph MakeGlyph(int resourceId, const DpiScale& scale) {
  int factor = UsesTwiceSize(scale) ? 2 : 1;
  int id = factor == 2 ? resourceId + IDR_TWICE : resourceId;
  win::GdiObject<HBITMAP> source(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  DIBSECTION dib{};
  if (!source || GetObjectW(source.Get(), sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 24) {
    throw Error(ErrorKind::PictureMissing, static_cast<unsigned long>(id));
  }
  int width = dib.dsBm.bmWidth;
  int height = dib.dsBm.bmHeight;
  // The rows top-down, also when the bitmap stores them bottom-up.
  auto* bits = static_cast<std::uint8_t*>(dib.dsBm.bmBits);
  int stride = dib.dsBm.bmWidthBytes;
  PixelRows from{bits, width, height, stride};
  if (dib.dsBmih.biHeight > 0) from = {bits + static_cast<std::ptrdiff_t>(height - 1) * stride, width, height, -stride};
  const std::uint8_t* corner = from.bits + static_cast<std::ptrdiff_t>(height - 1) * from.stride;
  Glyph glyph;
  glyph.seeThrough = RGB(corner[2], corner[1], corner[0]);
  glyph.size = {scale(width / factor), scale(height / factor)};
  if (glyph.size.cx == width && glyph.size.cy == height) {
    glyph.bitmap = std::move(source);
    return glyph;
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = glyph.size.cx;
  format.bmiHeader.biHeight = -glyph.size.cy;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void* targetBits = nullptr;
  glyph.bitmap.Reset(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &targetBits, nullptr, 0));
  if (!glyph.bitmap) throw Error(ErrorKind::PictureMissing, static_cast<unsigned long>(id));
  PixelRows to{static_cast<std::uint8_t*>(targetBits), glyph.size.cx, glyph.size.cy, (glyph.size.cx * 3 + 3) & ~3};
  Resample(from, to, Bgr{corner[0], corner[1], corner[2]});
  GdiFlush();
  return glyph;
}

}  // namespace

const Glyph& GlyphAtScale(int resourceId, const DpiScale& scale) {
  static std::map<std::pair<int, int>, Glyph> made;
  auto key = std::make_pair(resourceId, scale.Dpi());
  if (auto it = made.find(key); it != made.end()) return it->second;
  return made.emplace(key, MakeGlyph(resourceId, scale)).first->second;
}

}  // namespace havenlicht
