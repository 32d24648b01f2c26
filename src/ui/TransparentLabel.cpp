/*
 * Draws one line of text without a background into the DC it is given, at the origin the caller
 * chooses, and answers accessibility requests as static text. Create stores the style; each paint
 * reads the caption anew and asks for the font again, so neither is cached here.
 */
#include "ui/TransparentLabel.h"

#include "ui/AccessibleControl.h"
#include "ui/Form.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

void TransparentLabel::Create(Form& form, int left, int top, int width, int height, const std::string& caption,
                              const Style& style, bool visible) {
  style_ = style;
  SharedFont(AtScale(style_.font, form.Scale()));  // fails here rather than while painting
  CreateControl(form, L"TLabel", left, top, width, height, caption, visible);
}

void TransparentLabel::PaintLayer(HDC dc, POINT origin) const {
  std::wstring text = win::Widen(Caption());
  if (text.empty()) return;
  win::SelectGuard font(dc, ScaledFont(style_.font));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, style_.color);
  RECT r{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter. DT_VCENTER
  // takes effect only together with DT_SINGLELINE.
  UINT format = DT_NOPREFIX | DT_SINGLELINE;
  if (style_.align == Align::Center) format |= DT_CENTER;
  if (style_.align == Align::Right) format |= DT_RIGHT;
  if (style_.centerVertically) format |= DT_VCENTER;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

LRESULT TransparentLabel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GETOBJECT) {
    // A zero answer leaves the request to the base class.
    if (LRESULT object = AnswerAccessibleObject(Handle(), AccessibleRole::StaticText, wParam, lParam)) return object;
  }
  return Control::HandleMessage(msg, wParam, lParam);
}

}  // namespace havenlicht
