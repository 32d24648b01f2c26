#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "ui/Control.h"
#include "ui/Fonts.h"

namespace havenlicht {

class Form;
struct Glyph;

// A flat push button. Its window text is its caption; a click (press and
// release of the left mouse button over it) runs OnClick.
//  - Look::Transparent: no face; what lies beneath shows through. One-pixel
//    frame in kRestFrame at rest and while disabled, kHotFrame while the mouse
//    is over it or it is held down.
//  - Look::Face (the about box's "OK"): a face of its own in the window
//    colour at rest, kFaceHot hovered, kFaceDown held down; frame kFaceFrame
//    at rest, raised (white top-left, black bottom-right) hovered, sunken
//    while held down.
// While held down, caption and glyph move one pixel right and down (at 96
// dpi; scaled like the layout, while the frames stay one pixel wide). A
// disabled caption is drawn engraved.
//
// Keyboard: a button in its form's tab order takes the focus, also when
// pressed with the mouse. Space held down presses it as the mouse button
// does and runs OnClick when released; Enter runs OnClick at once; so does
// BM_CLICK, the press of UI automation and of a screen reader's default
// action. Nothing presses it while work holds its window (win::WorkScope),
// nor a key made meanwhile and handled after it. The focus mark, a dotted line just inside the
// frame, shows only once the keyboard has been used in the form.
// Screen readers see a push button named by the caption (WM_GETOBJECT), or
// by its accessible name where it has one (a button with only a picture).
class FlatButton : public Control {
 public:
  enum class Look { Transparent, Face };

  static constexpr COLORREF kRestFrame = RGB(162, 154, 130);
  static constexpr COLORREF kHotFrame = RGB(239, 233, 224);
  static constexpr COLORREF kFaceHot = RGB(235, 234, 225);
  static constexpr COLORREF kFaceDown = RGB(217, 214, 197);
  static constexpr COLORREF kFaceFrame = RGB(160, 150, 131);

  struct Style {
    Look look = Look::Transparent;
    FontSpec font;
    COLORREF textColor = RGB(255, 255, 255);
  };

  // Throws Error when the window cannot be made.
  void Create(Form& form, int left, int top, int width, int height, const std::string& caption, const Style& style,
              bool visible = true);

  // A BITMAP resource drawn centred at the form's display scale, its
  // bottom-left pixel's colour transparent. Throws Error when the
  // resource is missing.
  void SetGlyph(int bitmapResourceId);
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }

  // What screen readers read as its name instead of the caption; never
  // drawn. Empty: the caption.
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& name);

  bool Hovered() const { return hovered_; }
  bool Pressed() const { return (pressed_ && hovered_) || spaceHeld_; }
  // Whether it has the focus and draws its focus mark.
  bool ShowsFocusMark() const;

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  bool Opaque() const override { return style_.look == Look::Face; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void ScaleChanged() override;

 private:
  void LoadGlyph();
  void PaintFrame(HDC dc, const RECT& r) const;
  void PaintCaption(HDC dc, const RECT& r) const;
  void PaintGlyph(HDC dc, const RECT& r) const;
  void SetHot(bool hovered, bool pressed);
  void PaintFocusMark(HDC dc, const RECT& r) const;
  LRESULT HandleKey(UINT msg, WPARAM key, LPARAM lParam);
  // Whether a key or BM_CLICK may press it now.
  bool AcceptsPress() const;
  // Runs OnClick.
  void Click();

  Style style_;
  std::string accessibleName_;
  std::function<void()> onClick_;
  int glyphResource_ = 0;
  const Glyph* glyph_ = nullptr;  // shared, kept by GlyphAtScale
  bool hovered_ = false;
  bool pressed_ = false;    // the left button went down here and is captured
  bool spaceHeld_ = false;  // Space went down here and is not yet released
  bool focused_ = false;
};

}  // namespace havenlicht
