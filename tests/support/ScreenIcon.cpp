/*
 * Recognises a message box icon by its picture. LookAtIcon copies the control's area from the
 * screen, takes the background colour from just outside it, draws each candidate system icon on
 * that colour at the same size, and keeps the one with the fewest differing pixels, if they are
 * few enough. Canvas holds the captured and the drawn pictures alike, so both are compared in one
 * pixel format.
 */
#include "support/ScreenIcon.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "win/Handles.h"

namespace havenlicht::test {

std::ostream& operator<<(std::ostream& out, BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None:
      return out << "no icon";
    case BoxIcon::Error:
      return out << "error icon";
    case BoxIcon::Warning:
      return out << "warning icon";
    case BoxIcon::Information:
      return out << "information icon";
    case BoxIcon::Question:
      return out << "question icon";
    case BoxIcon::Unknown:
      return out << "unknown icon";
  }
  return out << "?";
}

namespace {

// A 32-bit top-down bitmap selected into a memory DC, pixels readable.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_.Get());
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    // The bitmap must leave the DC before it can be deleted; bitmap_ frees it after this body has
    // run.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC Dc() const { return dc_; }
  uint32_t At(int x, int y) const {
    // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    // The top byte is no part of the colour and is masked off, so it cannot make equal colours
    // differ.
    return bits_[y * width_ + x] & 0xFFFFFF;
  }

 private:
  int width_, height_;
  HDC dc_;
  win::GdiObject<HBITMAP> bitmap_;
  uint32_t* bits_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Both canvases must be at least width by height, as At checks no bounds.
int CountDifferences(const Canvas& a, const Canvas& b, int width, int height) {
  int differences = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differences += a.At(x, y) != b.At(x, y);
  return differences;
}

}  // namespace

IconSight LookAtIcon(HWND iconControl) {
  IconSight sight;
  // The handle means nothing here, but whether there is one does.
  DWORD_PTR handle = 0;
  // A control that does not answer within five seconds is treated like one without an icon: the
  // sight stays None, not plain, with no pixels.
  if (!SendMessageTimeoutW(iconControl, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &handle) || handle == 0)
    return sight;
  RECT rect;
  if (!GetWindowRect(iconControl, &rect)) return sight;
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return sight;

  // One pixel more on every side: the top-left corner gives the background
  // the icon is drawn on.
  Canvas shot(width + 2, height + 2);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Dc(), 0, 0, width + 2, height + 2, screen, rect.left - 1, rect.top - 1, SRCCOPY);
  ReleaseDC(nullptr, screen);
  Canvas seen(width, height);
  // Copying from (1, 1) drops the border, so that pixel (0, 0) lines up with that of the drawn
  // candidates.
  BitBlt(seen.Dc(), 0, 0, width, height, shot.Dc(), 1, 1, SRCCOPY);
  sight.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sight.pixels.push_back(seen.At(x, y));
  sight.plain = std::all_of(sight.pixels.begin(), sight.pixels.end(),
                            [&](std::uint32_t pixel) { return pixel == sight.pixels.front(); });
  uint32_t background = shot.At(0, 0);
  // A pixel is 0xRRGGBB but a COLORREF is 0x00BBGGRR, so the channels are taken apart and swapped:
  // 0xF0E0D0 becomes 0x00D0E0F0.
  COLORREF backgroundColour = RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);

  const std::pair<BoxIcon, LPCWSTR> kCandidates[] = {{BoxIcon::Error, IDI_ERROR},
                                                     {BoxIcon::Warning, IDI_WARNING},
                                                     {BoxIcon::Information, IDI_INFORMATION},
                                                     {BoxIcon::Question, IDI_QUESTION}};
  BoxIcon best = BoxIcon::Unknown;
  // A candidate must beat a difference in every pixel, and a tie keeps the earlier one. At 32 x 32
  // this starts at 1024, and the limit of one pixel in 50 below accepts 20 differences but not 21.
  int bestDifferences = width * height;
  win::GdiObject<HBRUSH> brush(CreateSolidBrush(backgroundColour));
  for (const auto& [icon, id] : kCandidates) {
    Canvas drawn(width, height);
    RECT all{0, 0, width, height};
    // The icon's transparent parts let this colour through, as they do in the box.
    FillRect(drawn.Dc(), &all, brush.Get());
    DrawIconEx(drawn.Dc(), 0, 0, LoadIconW(nullptr, id), width, height, 0, nullptr, DI_NORMAL);
    int differences = CountDifferences(seen, drawn, width, height);
    if (differences < bestDifferences) {
      bestDifferences = differences;
      best = icon;
    }
  }
  // A plain area matches nothing well; an icon matches its own picture
  // exactly (or nearly, should the two draws round differently).
  sight.icon = bestDifferences * 50 <= width * height ? best : BoxIcon::Unknown;
  return sight;
}

}  // namespace havenlicht::test
