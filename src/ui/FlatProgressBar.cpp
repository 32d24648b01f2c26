#include "ui/FlatProgressBar.h"

#include <algorithm>

#include "ui/AccessibleControl.h"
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
  CreateControl(form, L"TFlatProgressBar", left, top, width, height, {}, visible);
}

void FlatProgressBar::SetMin(int min) {
  min_ = min;
  SetPosition(position_);
}

void FlatProgressBar::SetMax(int max) {
  max_ = max;
  SetPosition(position_);
}

void FlatProgressBar::SetPosition(int position) {
  position_ = max_ >= min_ ? std::clamp(position, min_, max_) : min_;
  if (FilledWidth() == drawnWidth_ || !IsWindowVisible(Handle())) return;
  win::ClientDC dc(Handle());
  Sync(dc.Get());
}

int FlatProgressBar::Percent() const {
  const long long range = static_cast<long long>(max_) - min_;
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<long long>(position_) - min_) * 100 / range);
}

LRESULT FlatProgressBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETOBJECT) {
    if (LRESULT object = AnswerAccessibleObject(Handle(), AccessibleRole::ProgressBar, wParam, lParam)) return object;
  }
  if (msg == ProgressPercentMessage()) return Percent();
  return Control::HandleMessage(msg, wParam, lParam);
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
}

int FlatProgressBar::FilledWidth() const {
  RECT area = BarArea();
  long long full = std::max(0L, area.right - area.left);
  long long range = static_cast<long long>(max_) - min_;
  if (range <= 0) return 0;
  long long done = static_cast<long long>(position_) - min_;
  if (style_.smooth) return static_cast<int>(full * done / range);
  int step = BlockStep();
  int gap = step - BlockWidth();
  long long blocks = (full + gap) / step;
  long long shown = blocks * done / range;
  return shown == 0 ? 0 : static_cast<int>(shown * step - gap);
}

void FlatProgressBar::PaintBar(HDC dc, POINT origin, int from, int to) const {
  RECT area = BarArea();
  OffsetRect(&area, origin.x, origin.y);
  if (style_.smooth) {
    FillSolid(dc, {area.left + from, area.top, area.left + to, area.bottom}, style_.barColor);
    return;
  }
  int step = BlockStep();
  int width = BlockWidth();
  for (int left = from - from % step; left < to; left += step) {
    if (left < from) continue;
    FillSolid(dc, {area.left + left, area.top, area.left + left + width, area.bottom}, style_.barColor);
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
  HDC image = image_.Prepare(screen, w, h);
  int target = FilledWidth();
  RECT area = BarArea();
  int from = 0;
  int to = target;
  if (drawnWidth_ < 0) {
    BitBlt(image, 0, 0, w, h, background_.Dc(), 0, 0, SRCCOPY);
    PaintBar(image, {0, 0}, 0, target);
    BitBlt(screen, 0, 0, w, h, image, 0, 0, SRCCOPY);
    drawnWidth_ = target;
    return;
  }
  if (target > drawnWidth_) {
    from = drawnWidth_;
    PaintBar(image, {0, 0}, from, to);
  } else {
    from = target;
    to = drawnWidth_;
    BitBlt(image, area.left + from, area.top, to - from, area.bottom - area.top, background_.Dc(), area.left + from,
           area.top, SRCCOPY);
  }
  BitBlt(screen, area.left + from, area.top, to - from, area.bottom - area.top, image, area.left + from, area.top,
         SRCCOPY);
  drawnWidth_ = target;
}

}  // namespace havenlicht
