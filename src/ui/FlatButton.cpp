#include "ui/FlatButton.h"

#include <windowsx.h>

#include "base/Error.h"
#include "ui/Form.h"
#include "ui/Paint.h"
#include "ui/ScaledPicture.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

void FlatButton::Create(Form& form, int left, int top, int width, int height, const std::string& caption,
                        const Style& style, bool visible) {
  style_ = style;
  SharedFont(AtScale(style_.font, form.Scale()));
  CreateControl(form, L"TFlatButton", left, top, width, height, caption, visible);
}

void FlatButton::SetGlyph(int bitmapResourceId) {
  glyphResource_ = bitmapResourceId;
  LoadGlyph();
  Refresh();
}

void FlatButton::LoadGlyph() { glyph_ = &GlyphAtScale(glyphResource_, Scale()); }

void FlatButton::ScaleChanged() {
  if (glyphResource_) LoadGlyph();
}

void FlatButton::SetHot(bool hovered, bool pressed) {
  if (hovered == hovered_ && pressed == pressed_) return;
  hovered_ = hovered;
  pressed_ = pressed;
  Refresh();
}

LRESULT FlatButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client{0, 0, Width(), Height()};
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!hovered_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
      }
      SetHot(PtInRect(&client, point) != FALSE, pressed_);
      return 0;
    case WM_MOUSELEAVE:
      if (!pressed_) SetHot(false, false);
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(Handle());
      SetHot(true, true);
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      bool inside = PtInRect(&client, point) != FALSE;
      pressed_ = false;  // before ReleaseCapture, whose WM_CAPTURECHANGED also clears it
      ReleaseCapture();
      hovered_ = inside;
      Refresh();
      if (inside && onClick_) onClick_();
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetHot(hovered_, false);
      return 0;
    case WM_ENABLE:
      hovered_ = false;
      pressed_ = false;
      return Control::HandleMessage(msg, wParam, lParam);
    default:
      return Control::HandleMessage(msg, wParam, lParam);
  }
}

void FlatButton::PaintFrame(HDC dc, const RECT& r) const {
  bool enabled = Enabled();
  if (style_.look == Look::Transparent) {
    FrameSolid(dc, r, enabled && (hovered_ || pressed_) ? kHotFrame : kRestFrame);
    return;
  }
  COLORREF face = Owner().Color();
  if (enabled && Pressed())
    face = kFaceDown;
  else if (enabled && hovered_)
    face = kFaceHot;
  FillSolid(dc, r, face);
  if (enabled && Pressed())
    Frame3D(dc, r, RGB(0, 0, 0), RGB(255, 255, 255));
  else if (enabled && hovered_)
    Frame3D(dc, r, RGB(255, 255, 255), RGB(0, 0, 0));
  else
    FrameSolid(dc, r, kFaceFrame);
}

void FlatButton::PaintCaption(HDC dc, const RECT& r) const {
  std::wstring text = win::Widen(Caption());
  if (text.empty()) return;
  win::SelectGuard font(dc, ScaledFont(style_.font));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  RECT place = r;
  if (!Enabled()) {
    // Engraved: a highlight one pixel right and down, the shadow in place.
    RECT light = r;
    OffsetRect(&light, Scale()(1), Scale()(1));
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &light, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    if (Pressed()) OffsetRect(&place, Scale()(1), Scale()(1));
    SetTextColor(dc, style_.textColor);
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
  SetBkMode(dc, oldMode);
}

void FlatButton::PaintGlyph(HDC dc, const RECT& r) const {
  if (!glyph_) return;
  int shift = Enabled() && Pressed() ? Scale()(1) : 0;
  const SIZE size = glyph_->size;
  int x = r.left + (r.right - r.left - size.cx) / 2 + shift;
  int y = r.top + (r.bottom - r.top - size.cy) / 2 + shift;
  win::MemoryDC memory(dc);
  if (!memory) return;
  win::SelectGuard select(memory.Get(), glyph_->bitmap.Get());
  // gdi32's own entry point: msimg32's TransparentBlt only forwards to it,
  // and the program need not load msimg32 at its start for that.
  GdiTransparentBlt(dc, x, y, size.cx, size.cy, memory.Get(), 0, 0, size.cx, size.cy, glyph_->seeThrough);
}

void FlatButton::PaintLayer(HDC dc, POINT origin) const {
  RECT r{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  PaintFrame(dc, r);
  PaintGlyph(dc, r);
  PaintCaption(dc, r);
}

}  // namespace havenlicht
