#include "ui/Form.h"

#include "ui/Control.h"
#include "ui/Dpi.h"
#include "ui/KeyboardNavigation.h"
#include "ui/Paint.h"
#include "ui/core/TabOrder.h"
#include "win/Handles.h"

namespace havenlicht {

COLORREF SystemColor(int index) { return GetSysColor(index); }

void Form::CreateForm(DWORD exStyle, const wchar_t* className, const std::string& caption, DWORD style, SIZE client,
                      std::optional<POINT> place) {
  designClient_ = client;
  style_ = style;
  exStyle_ = exStyle;
  scale_ = DpiScale(SystemDpi());
  // Made in its place at its size for the system's scale: each later move
  // of a top-level window is a round trip to the window system.
  const RECT frame = FrameFor(place);
  CreateWindowHandle(exStyle, className, caption, style, frame.left, frame.top, frame.right - frame.left,
                     frame.bottom - frame.top, nullptr);
  // Only the window knows its monitor: with another scale there than the
  // system's, it takes that one before anything is drawn.
  const int dpi = WindowDpi(Handle());
  if (dpi != scale_.Dpi() || !ClientHasItsSize()) {
    scale_ = DpiScale(dpi);
    FitToClient(place);
  }
}

bool Form::ShowsFocusMark() const { return (uiState_ & UISF_HIDEFOCUS) == 0; }

void Form::SetTabOrder(std::vector<Control*> stops) {
  tabOrder_ = std::move(stops);
  for (Control* stop : tabOrder_) {
    LONG_PTR style = GetWindowLongPtrW(stop->Handle(), GWL_STYLE);
    SetWindowLongPtrW(stop->Handle(), GWL_STYLE, style | WS_TABSTOP);
  }
}

bool Form::CanFocus(const Control* control) {
  return control && control->Handle() && control->Visible() && control->Enabled();
}

Control* Form::FirstFocus() const {
  for (Control* stop : tabOrder_)
    if (CanFocus(stop)) return stop;
  return nullptr;
}

void Form::FocusTaken(Control& control) { lastFocus_ = &control; }

void Form::ControlWithdrawn(const Control& control) {
  if (lastFocus_ != &control) return;
  lastFocus_ = nullptr;
  // Hiding or disabling the focused window leaves the focus with the form or
  // with nothing; the form hands it on.
  const HWND focus = GetFocus();
  if (GetActiveWindow() == Handle() && (!focus || focus == Handle() || focus == control.Handle())) {
    SetFocus(Handle());
  }
}

void Form::MoveFocus(bool backward) {
  std::vector<bool> available;
  int current = -1;
  const HWND focus = GetFocus();
  for (size_t i = 0; i < tabOrder_.size(); ++i) {
    available.push_back(CanFocus(tabOrder_[i]));
    if (tabOrder_[i]->Handle() == focus) current = static_cast<int>(i);
  }
  const int next = NextTabStop(available, current, backward);
  if (next >= 0) SetFocus(tabOrder_[static_cast<size_t>(next)]->Handle());
}

bool Form::HandleDialogKeyMessage(WPARAM key) {
  // Any key shows the focus mark from now on.
  if (!ShowsFocusMark()) SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  const bool withCtrlOrAlt = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
  if (key == VK_TAB && !withCtrlOrAlt && !tabOrder_.empty()) {
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  return DialogKey(key);
}

bool Form::ClientHasItsSize() const {
  RECT actual;
  GetClientRect(Handle(), &actual);
  return actual.right == scale_(designClient_.cx) && actual.bottom == scale_(designClient_.cy);
}

RECT Form::FrameFor(std::optional<POINT> place) const {
  SIZE client{scale_(designClient_.cx), scale_(designClient_.cy)};
  SIZE size = WindowSizeForClient(client, style_, exStyle_, scale_.Dpi());
  POINT at = place
                 ? POINT{scale_(place->x), scale_(place->y)}
                 : POINT{(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2};
  return {at.x, at.y, at.x + size.cx, at.y + size.cy};
}

void Form::FitToClient(std::optional<POINT> place) {
  const RECT frame = FrameFor(place);
  const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  SetWindowPos(Handle(), nullptr, frame.left, frame.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Should the frame come out other than the system said, the client area
  // still gets its size.
  SIZE client{scale_(designClient_.cx), scale_(designClient_.cy)};
  RECT actual;
  GetClientRect(Handle(), &actual);
  if (actual.right != client.cx || actual.bottom != client.cy) {
    SetWindowPos(Handle(), nullptr, 0, 0, size.cx + client.cx - actual.right, size.cy + client.cy - actual.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Form::DpiChanged(int dpi, const RECT& suggested) {
  scale_ = DpiScale(dpi);
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  for (Control* control : controls_) control->ApplyScale();
  ScaleChanged();
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Form::PaintLayersBelow(const Control& control, HDC dc, const RECT& area) const {
  FillSolid(dc, {0, 0, area.right - area.left, area.bottom - area.top}, color_);
  for (const Control* layer : controls_) {
    if (layer == &control) break;
    RECT overlap;
    if (!layer->Visible() || !IntersectRect(&overlap, &layer->Bounds(), &area)) continue;
    layer->PaintLayer(dc, {layer->Bounds().left - area.left, layer->Bounds().top - area.top});
  }
}

void Form::InvalidateAbove(const Control& control) const {
  bool above = false;
  for (const Control* other : controls_) {
    RECT overlap;
    if (above && other->Visible() && IntersectRect(&overlap, &other->Bounds(), &control.Bounds())) {
      InvalidateRect(other->Handle(), nullptr, FALSE);
    }
    above = above || other == &control;
  }
}

void Form::ShowActive() {
  ShowWindow(Handle(), SW_SHOW);
  UpdateWindow(Handle());
}

void Form::HideForNext() {
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void Form::AddControl(Control& control) {
  controls_.push_back(&control);
  StackOnTop(control.Handle());
}

void Form::StackOnTop(HWND child) const {
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      win::PaintScope paint(Handle());
      FillSolid(paint.Get(), paint.Area(), color_);
      return 0;
    }
    case WM_DPICHANGED:
      DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SETFOCUS: {
      // As a dialog does: the focus goes on to the control that had it.
      Control* target = CanFocus(lastFocus_) ? lastFocus_ : FirstFocus();
      if (!target) return DefaultHandling(msg, wParam, lParam);
      SetFocus(target->Handle());
      return 0;
    }
    case WM_CHANGEUISTATE:
      // Asked of the top-level window, which updates itself (as Windows'
      // DefWindowProc does; Wine 8's does nothing).
      SendMessageW(Handle(), WM_UPDATEUISTATE, wParam, lParam);
      return 0;
    case WM_UPDATEUISTATE: {
      // UIS_INITIALIZE (a guess from the last input) leaves the state as it is.
      const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
      const WORD before = uiState_;
      if (LOWORD(wParam) == UIS_SET) uiState_ |= flags;
      if (LOWORD(wParam) == UIS_CLEAR) uiState_ &= static_cast<WORD>(~flags);
      LRESULT result = DefaultHandling(msg, wParam, lParam);
      // The focused control shows or hides its mark.
      if (uiState_ != before && lastFocus_ && GetFocus() == lastFocus_->Handle()) lastFocus_->Invalidate();
      return result;
    }
    case WM_QUERYUISTATE:
      return uiState_;
    default:
      if (msg == DialogKeyMessage()) return HandleDialogKeyMessage(wParam) ? 1 : 0;
      return DefaultHandling(msg, wParam, lParam);
  }
}

}  // namespace havenlicht
