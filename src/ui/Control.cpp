/*
 * Keeps a child window at its scaled place on a form and paints it through a buffer it borrows
 * from that form. A paint message leads to Paint, where Compose stacks the lower layers and the
 * control's own look before one copy to the screen. As controls may overlap, a change here also
 * has the form invalidate those above. CreateControl must come first, since most other methods use
 * form_ and the window handle unchecked.
 */
#include "ui/Control.h"

#include "ui/Form.h"
#include "win/Handles.h"

namespace havenlicht {

void Control::CreateControl(Form& form, const wchar_t* className, int x, int y, int width, int height,
                            const std::string& text, bool visible) {
  RegisterWindowClass(className, 0);
  form_ = &form;
  // Both are stored before the window exists, because PlaceBounds needs them to work out the
  // rectangle passed to its creation.
  design_ = {x, y, width, height};
  PlaceBounds();
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  CreateWindowHandle(0, className, text, style, bounds_.left, bounds_.top, Width(), Height(), form.Handle());
  form.AddControl(*this);
}

// Starts from the unscaled design_ each time, so rounding errors don't add up over repeated scale
// changes.
void Control::PlaceBounds() {
  DesignRect r = Scaled(design_, Scale());
  bounds_ = {r.left, r.top, r.left + r.width, r.top + r.height};
}

const DpiScale& Control::Scale() const {
  static const DpiScale kDesign;
  return form_ ? form_->Scale() : kDesign;
}

HFONT Control::ScaledFont(const FontSpec& font) const { return SharedFont(AtScale(font, Scale())); }

void Control::ApplyScale() {
  PlaceBounds();
  SetWindowPos(Handle(), nullptr, bounds_.left, bounds_.top, Width(), Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // The move above draws nothing, so the first paint at the new size comes after fonts and
  // pictures have been rebuilt.
  ScaleChanged();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void Control::Show(bool visible) {
  if (visible == Visible()) return;
  win::Window::Show(visible);
  form_->InvalidateAbove(*this);
  if (!visible) form_->ControlWithdrawn(*this);
}

void Control::Refresh() {
  InvalidateRect(Handle(), nullptr, FALSE);
  form_->InvalidateAbove(*this);
}

bool Control::HasNonClientArea() const {
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  return (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL)) != 0 ||
         (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) != 0;
}

HDC Control::Compose(HDC reference) {
  HDC memory = form_->PaintBuffer().Prepare(reference, Width(), Height());
  // The form gets bounds_ to know which part of itself to paint; the control's own layer starts at
  // the buffer's corner.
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
    case WM_NCPAINT:
      // A control has no frame and no scroll bar: there is nothing outside
      // its client area to draw (the default handling costs each control's
      // first paint 0.4 ms under Wine).
      if (!HasNonClientArea()) return 0;
      return DefaultHandling(msg, wParam, lParam);
    case WM_PAINT: {
      win::PaintScope paint(Handle());
      Paint(paint.Get());
      return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
      // Default handling runs first, so the repaint finds the new text or enabled state already in
      // place.
      LRESULT result = DefaultHandling(msg, wParam, lParam);
      Refresh();
      if (msg == WM_ENABLE && !wParam) form_->ControlWithdrawn(*this);
      return result;
    }
    default:
      return DefaultHandling(msg, wParam, lParam);
  }
}

}  // namespace havenlicht
