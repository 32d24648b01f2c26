/*
 * Turns mouse, keyboard and automation messages into one click callback and draws the button to
 * match. HandleMessage keeps the hover, press, Space and focus flags; the paint methods only read
 * them, so a change of state ends in a refresh. A mouse press captures the mouse and clicks on
 * release inside; Space clicks on release, Enter and BM_CLICK at once. The form supplies the
 * scale, the background colour and whether focus marks are shown.
 */
#include "ui/FlatButton.h"

#include <windowsx.h>

#include "base/Error.h"
#include "ui/AccessibleControl.h"
#include "ui/Form.h"
#include "ui/Paint.h"
#include "ui/ScaledPicture.h"
#include "win/Handles.h"
#include "win/MessagePump.h"
#include "win/Text.h"

namespace havenlicht {

void FlatButton::Create(Form& form, int left, int top, int width, int height, const std::string& caption,
                        const Style& style, bool visible) {
  style_ = style;
  // Makes the font before the window exists, so that a failure throws from here. SharedFont keeps
  // it, so the result need not be stored.
  SharedFont(AtScale(style_.font, form.Scale()));
  CreateControl(form, L"TFlatButton", left, top, width, height, caption, visible);
}

void FlatButton::SetGlyph(int bitmapResourceId) {
  glyphResource_ = bitmapResourceId;
  LoadGlyph();
  Refresh();
}

// The picture fits one scale only, so the pointer has to be fetched again whenever the scale
// changes.
void FlatButton::LoadGlyph() { glyph_ = &GlyphAtScale(glyphResource_, Scale()); }

void FlatButton::ScaleChanged() {
  if (glyphResource_) LoadGlyph();
}

void FlatButton::SetHot(bool hovered, bool pressed) {
  // Mouse moves arrive in great numbers; only a real change is worth a redraw.
  if (hovered == hovered_ && pressed == pressed_) return;
  hovered_ = hovered;
  pressed_ = pressed;
  Refresh();
}

bool FlatButton::ShowsFocusMark() const { return focused_ && Owner().ShowsFocusMark(); }

bool FlatButton::AcceptsPress() const {
  return Enabled() && IsWindowVisible(Handle()) && win::TakesPress(Handle(), GetMessageTime());
}

void FlatButton::Click() {
  if (onClick_) onClick_();
}

LRESULT FlatButton::HandleKey(UINT msg, WPARAM key, LPARAM lParam) {
  const bool repeated = (lParam & (1L << 30)) != 0;  // held down: the keyboard's auto-repeat
  // Space does nothing while the mouse already holds the button down, so the two presses cannot
  // overlap.
  if (msg == WM_KEYDOWN && key == VK_SPACE && !repeated && !pressed_ && AcceptsPress()) {
    spaceHeld_ = true;
    Refresh();
  } else if (msg == WM_KEYUP && key == VK_SPACE && spaceHeld_) {
    // Cleared before the click, so that the button no longer counts as held while the callback
    // runs. AcceptsPress is asked again because the button may have been disabled or hidden since
    // Space went down.
    spaceHeld_ = false;
    Refresh();
    if (AcceptsPress()) Click();
  } else if (msg == WM_KEYDOWN && key == VK_RETURN && !repeated && !spaceHeld_ && AcceptsPress()) {
    Click();
  } else {
    return Control::HandleMessage(msg, key, lParam);
  }
  return 0;
}

void FlatButton::SetAccessibleName(const std::string& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  AnnounceChange(Handle(), AccessibleText::Name);
}

LRESULT FlatButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // With an empty accessible name the message falls through to Control instead.
  if (msg == AccessibleTextMessage() && static_cast<AccessibleText>(wParam) == AccessibleText::Name &&
      !accessibleName_.empty()) {
    return AnswerAccessibleText(win::Widen(accessibleName_));
  }
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client{0, 0, Width(), Height()};
  switch (msg) {
    case WM_GETOBJECT:
      if (LRESULT object = AnswerAccessibleObject(Handle(), AccessibleRole::PushButton, wParam, lParam)) return object;
      return Control::HandleMessage(msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case WM_SETFOCUS:
      focused_ = true;
      // The form remembers this control and hands the focus back to it when the form itself next
      // receives the focus.
      Owner().FocusTaken(*this);
      // Without the mark nothing changes on the screen.
      if (Owner().ShowsFocusMark()) Refresh();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      if (spaceHeld_ || Owner().ShowsFocusMark()) Refresh();
      // The release of Space will go to another window, so the press is dropped without a click.
      spaceHeld_ = false;
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return HandleKey(msg, wParam, lParam);
    case BM_CLICK:
      if (AcceptsPress()) Click();
      return 0;
    case WM_MOUSEMOVE:
      // Windows reports a leave only once per request, so tracking is asked for anew each time the
      // mouse comes in.
      if (!hovered_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
      }
      SetHot(PtInRect(&client, point) != FALSE, pressed_);
      return 0;
    case WM_MOUSELEAVE:
      // During a press the captured mouse moves decide about hovering, so a leave is ignored.
      if (!pressed_) SetHot(false, false);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_TABSTOP) SetFocus(Handle());
      // With the capture the release arrives here even when the mouse has left the button.
      SetCapture(Handle());
      SetHot(true, true);
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      bool inside = PtInRect(&client, point) != FALSE;
      pressed_ = false;  // before ReleaseCapture, whose WM_CAPTURECHANGED also clears it
      ReleaseCapture();
      // The state is settled and the redraw requested before the callback, which may run for long
      // or change the button.
      hovered_ = inside;
      Refresh();
      if (inside && win::TakesInput(Handle())) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press without a click.
      SetHot(hovered_, false);
      return 0;
    case WM_ENABLE:
      // Sent on disabling and enabling alike: a press begun before the change no longer clicks
      // afterwards.
      hovered_ = false;
      pressed_ = false;
      spaceHeld_ = false;
      return Control::HandleMessage(msg, wParam, lParam);
    default:
      return Control::HandleMessage(msg, wParam, lParam);
  }
}

void FlatButton::PaintFrame(HDC dc, const RECT& r) const {
  bool enabled = Enabled();
  if (style_.look == Look::Transparent) {
    // Tests pressed_ itself, not Pressed(): the frame stays hot when the held mouse is dragged
    // off, while a Face button then returns to its look at rest.
    FrameSolid(dc, r, enabled && (hovered_ || pressed_ || spaceHeld_) ? kHotFrame : kRestFrame);
    return;
  }
  COLORREF face = Owner().Color();
  // Held down is tested first, since a button pressed with the mouse is hovered too.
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
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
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
  // The DC may go on to other layers, so its background mode is put back.
  SetBkMode(dc, oldMode);
}

void FlatButton::PaintGlyph(HDC dc, const RECT& r) const {
  if (!glyph_) return;
  int shift = Enabled() && Pressed() ? Scale()(1) : 0;
  const SIZE size = glyph_->size;
  // A glyph 32 wide on a button 100 wide starts at 34, or at 35 while held down at 96 dpi. A glyph
  // larger than the button sticks out on both sides.
  int x = r.left + (r.right - r.left - size.cx) / 2 + shift;
  int y = r.top + (r.bottom - r.top - size.cy) / 2 + shift;
  win::MemoryDC memory(dc);
  if (!memory) return;
  win::SelectGuard select(memory.Get(), glyph_->bitmap.Get());
  // gdi32's own entry point: msimg32's TransparentBlt only forwards to it,
  // and the program need not load msimg32 at its start for that.
  GdiTransparentBlt(dc, x, y, size.cx, size.cy, memory.Get(), 0, 0, size.cx, size.cy, glyph_->seeThrough);
}

void FlatButton::PaintFocusMark(HDC dc, const RECT& r) const {
  // A dotted line just inside the frame, clear of the briefing buttons'
  // glyph: light on the dark artwork, in the caption's colour on a face.
  const int inset = style_.look == Look::Transparent ? Scale()(1) : Scale()(3);
  const COLORREF color = style_.look == Look::Transparent ? kHotFrame : style_.textColor;
  const RECT m{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  if (m.right - m.left < 2 || m.bottom - m.top < 2) return;
  // Every second pixel is set. Right and bottom are exclusive, hence the - 1: from 3 to 97 the
  // dots stand at 3, 5 up to 95, and the right-hand column at 96.
  for (int x = m.left; x < m.right; x += 2) {
    SetPixelV(dc, x, m.top, color);
    SetPixelV(dc, x, m.bottom - 1, color);
  }
  for (int y = m.top; y < m.bottom; y += 2) {
    SetPixelV(dc, m.left, y, color);
    SetPixelV(dc, m.right - 1, y, color);
  }
}

void FlatButton::PaintLayer(HDC dc, POINT origin) const {
  // The origin is the button's corner within the DC, which is not zero when the form composes this
  // button into the background of a control above it. The frame goes first because a Face fills
  // the whole area.
  RECT r{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  PaintFrame(dc, r);
  PaintGlyph(dc, r);
  PaintCaption(dc, r);
  if (ShowsFocusMark()) PaintFocusMark(dc, r);
}

}  // namespace havenlicht
