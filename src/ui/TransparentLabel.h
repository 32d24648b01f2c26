#pragma once
#include <windows.h>

#include <string>

#include "ui/Control.h"
#include "ui/Fonts.h"

namespace havenlicht {

class Form;

// A text label drawn over what lies beneath it. Its window text is its
// caption (Windows-1252), which other programs can read; screen readers see
// static text named by it (WM_GETOBJECT).
class TransparentLabel : public Control {
 public:
  enum class Align { Left, Center, Right };

  struct Style {
    FontSpec font;
    COLORREF color = RGB(0, 0, 0);
    Align align = Align::Left;
    bool centerVertically = false;
  };

  // Throws Error when the window cannot be made.
  void Create(Form& form, int left, int top, int width, int height, const std::string& caption, const Style& style,
              bool visible = true);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  const Style& LabelStyle() const { return style_; }

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  Style style_;
};

}  // namespace havenlicht
