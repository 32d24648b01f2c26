#pragma once
#include <windows.h>

#include "ui/BackBuffer.h"
#include "ui/Control.h"
#include "win/Handles.h"

namespace havenlicht {

class Form;

// A flat progress bar over a transparent background: a one-pixel frame and,
// two pixels inside the outer edge, either separate blocks or one smooth bar.
class FlatProgressBar : public Control {
 public:
  struct Style {
    bool smooth = false;
    COLORREF barColor = RGB(51, 102, 153);
    COLORREF frameColor = RGB(160, 150, 131);
  };

  // Minimum 0, maximum 100, position 0. Throws Error.
  void Create(Form& form, int left, int top, int width, int height, const Style& style, bool visible = true);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int min);
  void SetMax(int max);
  // Moves the bar (clamped to Min..Max). When the drawn bar changes, it is
  // drawn on the screen at once, without dispatching messages.
  void SetPosition(int position);
  void StepIt() { SetPosition(position_ + 1); }

  // Width in pixels of the bar at the current position (blocks: whole blocks
  // only), counted from the left end of the bar area.
  int FilledWidth() const;

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  // A full repaint: the background is composed afresh.
  void Paint(HDC dc) override;
  void ScaleChanged() override;

 private:
  RECT BarArea() const;
  // A block and a block with its gap, at the form's scale.
  int BlockWidth() const;
  int BlockStep() const;
  // Draws, in area coordinates, the bar between the widths `from` and `to`.
  void PaintBar(HDC dc, POINT origin, int from, int to) const;
  // Brings `screen` in line with the position: only the strip between the
  // drawn end and the new end changes, over the cached background.
  void Sync(HDC screen);
  // The bar's units: whole blocks, or pixels of a smooth bar.
  long long Units() const;
  // Notes the positions at which the bar shows what is drawn now, so that a
  // step within them costs two comparisons (the intro raises the bar 25,000
  // times for 35 blocks).
  void KeepDrawnPositions();
  void ForgetDrawnPositions() { keptLow_ = 1, keptHigh_ = 0; }

  Style style_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int drawnWidth_ = -1;  // the bar width on the screen; -1: nothing drawn yet
  // The positions that show drawnWidth_ (none while keptLow_ > keptHigh_).
  long long keptLow_ = 1;
  long long keptHigh_ = 0;
  // The bar's colour as a brush, made once, for FillRect: each change takes
  // a window DC anew, and a fill with a ready brush is the least GDI call
  // that draws a block on it.
  win::GdiObject<HBRUSH> barBrush_;
  BackBuffer background_;  // the layers beneath plus the frame, without the bar
  BackBuffer image_;       // where a full repaint is composed
  bool backgroundValid_ = false;
};

}  // namespace havenlicht
