#include "ui/Form.h"

#include "ui/Control.h"
#include "ui/Dpi.h"
#include "ui/Paint.h"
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
    default:
      return DefaultHandling(msg, wParam, lParam);
  }
}

}  // namespace havenlicht
