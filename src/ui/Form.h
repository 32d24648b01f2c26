#pragma once
#include <windows.h>

#include <vector>

#include "ui/BackBuffer.h"
#include "win/Window.h"

namespace havenlicht {

class Control;

// Base of the program's top-level windows. A form paints nothing of its own
// but its window colour: everything it shows is a control, a child window,
// and controls are kept in stacking order (the order of creation, bottom to
// top), which is also their Z-order. A transparent control composes itself
// over the controls that lie beneath it through PaintLayersBelow.
class Form : public win::Window {
 public:
  // The colour under all controls (a system colour index or an RGB value).
  COLORREF Color() const { return color_; }

  // Paints into `dc` what lies beneath `control` within `area` (client
  // coordinates of the form): the window colour, then every shown control
  // stacked below it that overlaps the area, in stacking order. The dc's
  // origin (0, 0) stands for the area's top-left corner.
  void PaintLayersBelow(const Control& control, HDC dc, const RECT& area) const;

  // Repaints, at the next paint, the shown controls stacked above `control`
  // that overlap it: they show it through their transparent parts.
  void InvalidateAbove(const Control& control) const;

  // Shows the form, activated, and paints it at once.
  void ShowActive();

  // Called by Control::CreateControl: puts the new control on top.
  void AddControl(Control& control);
  // Puts a child window of another kind (an EDIT box) on top of the stack.
  void StackOnTop(HWND child) const;

  // The memory bitmap in which the controls compose themselves, one at a
  // time (they paint one after another on the one GUI thread): one bitmap
  // for the whole form instead of one per control, which under Wine saves
  // a round trip to the server per control and the memory of each.
  BackBuffer& PaintBuffer() const { return paintBuffer_; }

 protected:
  // color: the window colour behind the controls.
  explicit Form(COLORREF color) : color_(color) {}
  // WM_ERASEBKGND does nothing (the controls cover the form); WM_PAINT fills
  // what no control covers with the window colour.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF color_;
  std::vector<Control*> controls_;
  mutable BackBuffer paintBuffer_;
};

// The system colour `index` (COLOR_MENU, COLOR_BTNFACE ...) as RGB.
COLORREF SystemColor(int index);

}  // namespace havenlicht
