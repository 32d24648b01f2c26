#pragma once
#include <windows.h>

#include <string>

#include "ui/Fonts.h"
#include "ui/core/DpiScale.h"
#include "win/Window.h"

namespace havenlicht {

class Form;

// A control of a Form: a child window (WS_CHILD | WS_CLIPSIBLINGS) at a fixed
// place. Its WM_PAINT composes the layers beneath it (unless it is opaque),
// then its own look, into a kept memory bitmap and copies that to the screen
// with one BitBlt.
class Control : public win::Window {
 public:
  // Place and size in the form's client coordinates, at the form's scale.
  const RECT& Bounds() const { return bounds_; }
  int Width() const { return bounds_.right - bounds_.left; }
  int Height() const { return bounds_.bottom - bounds_.top; }

  // Draws this control's own look, without what lies beneath it, with its
  // top-left corner at `origin` in `dc`. Also used when the form paints the
  // layers beneath a control stacked above this one.
  virtual void PaintLayer(HDC dc, POINT origin) const = 0;

  // Shows or hides the control and repaints the controls above it.
  void Show(bool visible);

  // Takes the form's new scale: moves and sizes the window, then lets the
  // control rebuild what depends on the scale (fonts, pictures).
  void ApplyScale();

 protected:
  Control() = default;
  // Creates the child window at x, y (client coordinates of `form` at 96
  // dpi, scaled by the form's scale) on top of the form's stack; the window
  // text is `text`. Throws Error.
  void CreateControl(Form& form, const wchar_t* className, int x, int y, int width, int height,
                     const std::string& text = {}, bool visible = true);
  Form& Owner() const { return *form_; }
  // The form's scale; 96 dpi before the control has a form.
  const DpiScale& Scale() const;
  // The font at the form's scale; its height is given at 96 dpi.
  HFONT ScaledFont(const FontSpec& font) const;
  // Called by ApplyScale once the window has its new place and size.
  virtual void ScaleChanged() {}

  // An opaque control covers its whole rectangle, so nothing beneath it is
  // painted first.
  virtual bool Opaque() const { return false; }

  // Repaints this control and the controls above it at the next paint.
  void Refresh();
  // Composes the whole control (layers beneath, then PaintLayer) into the
  // form's paint buffer and returns that buffer's DC; its top-left
  // Width() x Height() pixels hold the control until the next composition.
  HDC Compose(HDC reference);
  // Paints the whole control on `dc` (its window's DC); by default Compose
  // and one BitBlt.
  virtual void Paint(HDC dc);

  // WM_PAINT and WM_ERASEBKGND as above; WM_SETTEXT and WM_ENABLE refresh.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceBounds();
  // Whether the window has a frame or a scroll bar (controls have neither).
  bool HasNonClientArea() const;

  Form* form_ = nullptr;
  DesignRect design_;
  RECT bounds_{};
};

}  // namespace havenlicht
