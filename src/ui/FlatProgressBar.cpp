#include "ui/FlatProgressBar.h"

#include <algorithm>

#include "base/Error.h"
#include "ui/Form.h"
#include "ui/Paint.h"
#include "win/Handles.h"

namespace havenlicht {

namespace {
// At 96 dpi: the bar area lies two pixels inside the outer edge (the frame,
// then a gap); blocks of 8 pixels with gaps of 2.
constexpr int kInset = 2;
constexpr int kBlockWidth = 8;
constexpr int kBlockGap = 2;
}  // namespace

void FlatProgressBar::Create(Form& form, int left, int top, int width, int height, const Style& style, bool visible) {
  style_ = style;
  barBrush_.Reset(CreateSolidBrush(style_.barColor));
  if (!barBrush_) throw Error(ErrorKind::DrawingSurface);
  CreateControl(form, L"TFlatProgressBar", left, top, width, height, {}, visible);
}

void FlatProgressBar::SetMin(int min) {
  min_ = min;
  ForgetDrawnPositions();
  SetPosition(position_);
}

void FlatProgressBar::SetMax(int max) {
  max_ = max;
  ForgetDrawnPositions();
  SetPosition(position_);
}

void FlatProgressBar::SetPosition(int position) {
  position_ = max_ >= min_ ? std::clamp(position, min_, max_) : min_;
  if (position_ >= keptLow_ && position_ <= keptHigh_) return;
  if (FilledWidth() == drawnWidth_) {
    KeepDrawnPositions();
    return;
  }
  if (!IsWindowVisible(Handle())) return;
  win::ClientDC dc(Handle());
  Sync(dc.Get());
}

RECT FlatProgressBar::BarArea() const {
  int inset = Scale()(kInset);
  return {inset, inset, Width() - inset, Height() - inset};
}

int FlatProgressBar::BlockWidth() const { return Scale()(kBlockWidth); }
int FlatProgressBar::BlockStep() const { return Scale()(kBlockWidth) + Scale()(kBlockGap); }

void FlatProgressBar::ScaleChanged() {
  backgroundValid_ = false;
  drawnWidth_ = -1;
  ForgetDrawnPositions();
}

long long FlatProgressBar::Units() const {
  RECT area = BarArea();
  long long full = std::max(0L, area.right - area.left);
  if (style_.smooth) return full;
  int step = BlockStep();
  return (full + step - BlockWidth()) / step;
}

int FlatProgressBar::FilledWidth() const {
  long long range = static_cast<long long>(max_) - min_;
  if (range <= 0) return 0;
  long long done = static_cast<long long>(position_) - min_;
  long long shown = Units() * done / range;
  if (style_.smooth) return static_cast<int>(shown);
  int step = BlockStep();
  return shown == 0 ? 0 : static_cast<int>(shown * step - (step - BlockWidth()));
}

void FlatProgressBar::KeepDrawnPositions() {
  // The units shown at position p are units * (p - min) / range, rounded
  // down; they are `shown` for p - min from ceil(shown * range / units) to
  // ceil((shown + 1) * range / units) - 1, and up to the end for the last.
  long long range = static_cast<long long>(max_) - min_;
  long long units = Units();
  if (range <= 0 || units <= 0) {
    keptLow_ = min_, keptHigh_ = std::max(min_, max_);
    return;
  }
  long long shown = units * (static_cast<long long>(position_) - min_) / range;
  keptLow_ = min_ + (shown * range + units - 1) / units;
  keptHigh_ = shown >= units ? max_ : min_ + ((shown + 1) * range + units - 1) / units - 1;
}

void FlatProgressBar::PaintBar(HDC dc, POINT origin, int from, int to) const {
  RECT area = BarArea();
  OffsetRect(&area, origin.x, origin.y);
  if (style_.smooth) {
    RECT bar{area.left + from, area.top, area.left + to, area.bottom};
    FillRect(dc, &bar, barBrush_.Get());
    return;
  }
  int step = BlockStep();
  int width = BlockWidth();
  for (int left = from - from % step; left < to; left += step) {
    if (left < from) continue;
    RECT block{area.left + left, area.top, area.left + left + width, area.bottom};
    FillRect(dc, &block, barBrush_.Get());
  }
}

void FlatProgressBar::PaintLayer(HDC dc, POINT origin) const {
  FrameSolid(dc, {origin.x, origin.y, origin.x + Width(), origin.y + Height()}, style_.frameColor);
  PaintBar(dc, origin, 0, FilledWidth());
}

void FlatProgressBar::Paint(HDC dc) {
  backgroundValid_ = false;
  Sync(dc);
}

void FlatProgressBar::Sync(HDC screen) {
  int w = Width();
  int h = Height();
  if (!backgroundValid_) {
    HDC background = background_.Prepare(screen, w, h);
    Owner().PaintLayersBelow(*this, background, Bounds());
    FrameSolid(background, {0, 0, w, h}, style_.frameColor);
    backgroundValid_ = true;
    drawnWidth_ = -1;
  }
  int target = FilledWidth();
  if (drawnWidth_ < 0) {
    // Composed in memory and copied whole, so that the bar never shows
    // without its blocks.
    HDC image = image_.Prepare(screen, w, h);
    BitBlt(image, 0, 0, w, h, background_.Dc(), 0, 0, SRCCOPY);
    PaintBar(image, {0, 0}, 0, target);
    BitBlt(screen, 0, 0, w, h, image, 0, 0, SRCCOPY);
  } else if (target > drawnWidth_) {
    // The screen shows the bar up to drawnWidth_ over the background: the
    // added blocks are drawn straight onto it.
    PaintBar(screen, {0, 0}, drawnWidth_, target);
  } else if (target < drawnWidth_) {
    RECT area = BarArea();
    BitBlt(screen, area.left + target, area.top, drawnWidth_ - target, area.bottom - area.top, background_.Dc(),
           area.left + target, area.top, SRCCOPY);
  }
  drawnWidth_ = target;
  KeepDrawnPositions();
}

}  // namespace havenlicht
