#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/Fonts.h"
#include "ui/core/DpiScale.h"

namespace havenlicht {

class Form;

// A multi-line EDIT box (word wrap, vertical scroll bar, one-pixel border)
// used as a line splitter: text goes in, its display lines as the box wraps
// them come out. It lives outside the form's client area and is never seen.
class MemoBox {
 public:
  MemoBox() = default;
  MemoBox(const MemoBox&) = delete;
  MemoBox& operator=(const MemoBox&) = delete;
  ~MemoBox();

  // Place, size and font at 96 dpi, scaled by the form's scale (the width
  // is the wrap width). Throws Error when the window cannot be made.
  void Create(Form& form, int left, int top, int width, int height, const FontSpec& font, bool visible = false);
  // Place, size and font at the form's new scale.
  void ApplyScale();
  HWND Handle() const { return hwnd_; }

  // The whole text (Windows-1252, lines joined by CR LF).
  std::string Text() const;
  void SetText(const std::string& cp1252);
  void Clear() { SetText({}); }

  // The display lines after word wrap, top to bottom. As in a memo's line
  // list, an empty last line (empty text, or text ending in CR LF) does not
  // count.
  int LineCount() const;
  std::string Line(int index) const;
  std::vector<std::string> Lines() const;

 private:
  HWND hwnd_ = nullptr;
  const Form* form_ = nullptr;
  DesignRect design_;
  FontSpec font_;
};

}  // namespace havenlicht
