#include "ui/Control.h"

#include "ui/Form.h"
#include "win/Handles.h"

namespace havenlicht {

void Control::CreateControl(Form& form, const wchar_t* className, int x, int y, int width, int height,
                            const std::string& text, bool visible) {
  RegisterWindowClass(className, 0);
  form_ = &form;
  bounds_ = {x, y, x + width, y + height};
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  CreateWindowHandle(0, className, text, style, x, y, width, height, form.Handle());
  form.AddControl(*this);
}

void Control::Show(bool visible) {
  if (visible == Visible()) return;
  win::Window::Show(visible);
  form_->InvalidateAbove(*this);
}

void Control::Refresh() {
  InvalidateRect(Handle(), nullptr, FALSE);
  form_->InvalidateAbove(*this);
}

HDC Control::Compose(HDC reference) {
  HDC memory = form_->PaintBuffer().Prepare(reference, Width(), Height());
  if (!Opaque()) form_->PaintLayersBelow(*this, memory, bounds_);
  PaintLayer(memory, {0, 0});
  return memory;
}

void Control::Paint(HDC dc) {
  HDC memory = Compose(dc);
  BitBlt(dc, 0, 0, Width(), Height(), memory, 0, 0, SRCCOPY);
}

LRESULT Control::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      win::PaintScope paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefaultHandling(msg, wParam, lParam);
      Refresh();
      return result;
    }
    default:
      return DefaultHandling(msg, wParam, lParam);
  }
}

}  // namespace havenlicht
