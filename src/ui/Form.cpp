#include "ui/Form.h"

#include "ui/Control.h"
#include "ui/Paint.h"
#include "win/Handles.h"

namespace havenlicht {

COLORREF SystemColor(int index) { return GetSysColor(index); }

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
    default:
      return DefaultHandling(msg, wParam, lParam);
  }
}

}  // namespace havenlicht
