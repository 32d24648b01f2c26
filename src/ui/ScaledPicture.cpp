/*
 * Keeps decoded JPEG pictures and 24-bit glyph bitmaps by resource id and dpi. PicturePreparation
 * marks keys as underway, makes their pictures on its thread and moves them into the made map;
 * PictureAtScale and ReleasePictureAtScale wait for a key's mark to go before they look. Both
 * containers are touched only under the mutex of KeptPictures, while decoding runs outside it. The
 * glyph store is separate and takes no lock, so GlyphAtScale must be called from one thread at a
 * time.
 */
#include "ui/ScaledPicture.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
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

using PictureKey = std::pair<int, int>;  // resource id, dpi

// The pictures made, and those a preparation is making; a picture is
// handed out only once it is whole, and is never changed afterwards.
struct KeptPictures {
  std::mutex mutex;
  std::condition_variable madeOne;
  // Owned through pointers in a map, so a reference handed out stays valid until its own key is
  // erased.
  std::map<PictureKey, std::unique_ptr<JpegImage>> made;
  // Each key put in must be taken out again, whether its picture was made or failed, or those
  // waiting for it would block for good.
  std::set<PictureKey> underway;
};

KeptPictures& Kept() {
  static KeptPictures kept;
  return kept;
}

std::unique_ptr<JpegImage> MakePicture(int resourceId, const DpiScale& scale) {
  if (scale.IsDesign()) return JpegImage::DecodeResource(resourceId);
  int factor = UsesTwiceSize(scale) ? 2 : 1;
  std::unique_ptr<JpegImage> drawn = JpegImage::DecodeResource(factor == 2 ? resourceId + IDR_TWICE : resourceId);
  // A drawing 200 pixels wide at twice the size has a design width of 100. At 144 dpi that scales
  // to 150, so it is resampled; at 192 dpi it scales to 200 and the drawing is kept.
  SIZE design{drawn->Width() / factor, drawn->Height() / factor};
  int width = scale(design.cx);
  int height = scale(design.cy);
  if (width != drawn->Width() || height != drawn->Height()) {
    auto resampled = std::make_unique<JpegImage>(width, height, design);
    Resample(drawn->Rows(), resampled->Rows());
    return resampled;  // the decoded drawing goes; only the result is kept
  }
  drawn->SetDesignSize(design);  // exactly twice the size (192 dpi): the drawing as it is
  return drawn;
}

}  // namespace

const JpegImage& PictureAtScale(int resourceId, const DpiScale& scale) {
  KeptPictures& kept = Kept();
  const PictureKey key{resourceId, scale.Dpi()};
  {
    std::unique_lock lock(kept.mutex);
    // The condition is tested before waiting, so a key nobody is preparing passes straight
    // through. Waiting gives up the mutex, which lets the preparing thread store its picture.
    kept.madeOne.wait(lock, [&] { return kept.underway.count(key) == 0; });
    if (auto it = kept.made.find(key); it != kept.made.end()) return *it->second;
  }
  std::unique_ptr<JpegImage> made = MakePicture(resourceId, scale);
  const std::lock_guard lock(kept.mutex);
  // The lock was not held while the picture was made. If another caller stored the same key
  // meanwhile, emplace keeps that one and this copy is dropped.
  return *kept.made.emplace(key, std::move(made)).first->second;
}

void ReleasePictureAtScale(int resourceId, const DpiScale& scale) {
  KeptPictures& kept = Kept();
  std::unique_lock lock(kept.mutex);
  const PictureKey key{resourceId, scale.Dpi()};
  // Without the wait, a picture still being made would be stored after the erase and so be kept.
  kept.madeOne.wait(lock, [&] { return kept.underway.count(key) == 0; });
  kept.made.erase(key);
}

PicturePreparation::PicturePreparation(std::vector<int> resourceIds, const DpiScale& scale) {
  KeptPictures& kept = Kept();
  {
    const std::lock_guard lock(kept.mutex);
    // Drops the ids already made and claims the rest under one lock. insert reports false for a
    // key already underway, so an id listed twice is also made once.
    std::erase_if(resourceIds, [&](int id) {
      const PictureKey key{id, scale.Dpi()};
      return kept.made.count(key) != 0 || !kept.underway.insert(key).second;
    });
  }
  if (resourceIds.empty()) return;
  // The list itself moves into the thread's function, and the handler below still needs the ids to
  // withdraw their marks.
  const std::vector<int> promised = resourceIds;
  try {
    thread_ = std::thread([resourceIds = std::move(resourceIds), scale] {
      KeptPictures& kept = Kept();
      for (int id : resourceIds) {
        std::unique_ptr<JpegImage> made;
        // An exception leaving a thread's function would end the process. Here made stays null and
        // the mark is still removed below.
        try {
          made = MakePicture(id, scale);
        } catch (...) {
          // Made again where it is wanted, which reports the failure there.
        }
        const std::lock_guard lock(kept.mutex);
        const PictureKey key{id, scale.Dpi()};
        // Stored and unmarked under one lock, so a waiter that wakes finds the picture or, after a
        // failure, makes it itself.
        if (made) kept.made.emplace(key, std::move(made));
        kept.underway.erase(key);
        kept.madeOne.notify_all();
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: each picture is made where it is wanted.
    const std::lock_guard lock(kept.mutex);
    for (int id : promised) kept.underway.erase({id, scale.Dpi()});
  }
}

PicturePreparation::~PicturePreparation() {
  // There is no thread to join when nothing was left to make or none could be started.
  if (thread_.joinable()) thread_.join();
}

namespace {

Glyph MakeGlyph(int resourceId, const DpiScale& scale) {
  int factor = UsesTwiceSize(scale) ? 2 : 1;
  int id = factor == 2 ? resourceId + IDR_TWICE : resourceId;
  win::GdiObject<HBITMAP> source(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section, which LR_CREATEDIBSECTION asks
  // for; its pixels can then be read through bmBits.
  if (!source || GetObjectW(source.Get(), sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 24) {
    throw Error(ErrorKind::PictureMissing, static_cast<unsigned long>(id));
  }
  int width = dib.dsBm.bmWidth;
  int height = dib.dsBm.bmHeight;
  // The rows top-down, also when the bitmap stores them bottom-up.
  auto* bits = static_cast<std::uint8_t*>(dib.dsBm.bmBits);
  int stride = dib.dsBm.bmWidthBytes;
  PixelRows from{bits, width, height, stride};
  // A positive biHeight means the bottom row comes first in memory. Starting at the last stored
  // row with a negative stride makes row 0 the top one.
  if (dib.dsBmih.biHeight > 0) from = {bits + static_cast<std::ptrdiff_t>(height - 1) * stride, width, height, -stride};
  // The bottom-left pixel, whose bytes lie in the order blue, green, red.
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
  // DIB rows are padded to four bytes: 10 pixels take 30 bytes, and (30 + 3) & ~3 gives a stride
  // of 32.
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
  // If MakeGlyph throws, nothing is stored and the next call tries again.
  return made.emplace(key, MakeGlyph(resourceId, scale)).first->second;
}

}  // namespace havenlicht
