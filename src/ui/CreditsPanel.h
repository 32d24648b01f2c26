#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Fonts.h"

namespace havenlicht {

class Form;

// A panel that scrolls centred text lines upward, one pixel per timer step,
// without end. Each line may carry markup (&b bold, &i italic, &u underline,
// &cR,G,B; colour, && an ampersand). The panel paints itself whole each time:
// background (picture stretched, else colour), lines, border.
//
// The panel's own visibility (SetVisible) is the child window's WS_VISIBLE
// style; the top-level window may be hidden while the panel stays "visible",
// and then it keeps scrolling. Its timer is a WM_TIMER of its window that
// runs only while the panel is visible, animated and Interval() is not 0.
//
// Screen readers read the panel as static text whose name and value are its
// lines as drawn (ReadableText); they are told when that text changes and
// when the panel is shown or hidden. The text's change is told once the
// handler that changed it has ended (a briefing empties the panel and then
// fills it: a reader hears the new text once). Pausing (Interval 0) changes
// nothing of it.
class CreditsPanel : public Control {
 public:
  // Showing the panel moves its text and starts its timer: use SetVisible.
  void Show(bool) = delete;

  // A new panel: no lines, not animated, Interval 0, black text on white,
  // the top of the text at the bottom edge. Throws Error.
  void Create(Form& form, int left, int top, int width, int height, bool visible = true);

  const std::vector<std::string>& Credits() const { return credits_; }
  void SetCredits(std::vector<std::string> lines);
  void AddCredit(const std::string& line);
  void AddCredits(const std::vector<std::string>& lines);
  void ClearCredits();

  // Base font and colour of every line.
  void SetCreditsFont(const FontSpec& font, COLORREF color);
  // A JPEG RCDATA picture stretched over the panel; 0 removes it. Decoded
  // when the panel is first drawn (a missing picture fails that drawing).
  void SetBackgroundImage(int resourceId);
  void SetBackgroundColor(COLORREF color);
  void SetBorder(bool show, COLORREF color);

  // Setting true, also when already true: the text restarts one line height
  // below the bottom edge. False stops the steps where the text stands.
  void SetAnimate(bool animate);
  bool Animate() const { return animate_; }
  // Milliseconds per one-pixel step; 0 stops the steps, another value resumes
  // them where the text stands.
  void SetInterval(unsigned milliseconds);
  unsigned Interval() const { return interval_; }
  // While false the panel draws nothing and takes no steps. Set to true it
  // draws again with the top of the text at the bottom edge. Setting the
  // current value changes nothing.
  void SetVisible(bool visible);
  bool Visible() const { return Control::Visible(); }

  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

  // Whether the step timer runs (visible, animated, Interval not 0).
  bool Scrolling() const { return timerInterval_ != 0; }
  // The text position: the top of line 0, in pixels from the panel's top.
  int TextTop() const { return y_; }
  // What a screen reader reads: while the panel is visible, its lines top to
  // bottom with their markup taken out as when drawn, joined by CR LF
  // (Windows-1252); nothing while it is hidden.
  std::string ReadableText() const;

  // The height of "A" in the credits font.
  int LineHeight() const;
  // One scroll step, as the timer takes it: moves the text up one pixel at
  // 96 dpi (scaled: two at 144 dpi) and repaints.
  void Step();

  void PaintLayer(HDC dc, POINT origin) const override;

 protected:
  bool Opaque() const override { return true; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Line height, background picture and text position for the new scale.
  void ScaleChanged() override;

 private:
  // Starts, restarts or stops the timer as visibility, Animate and Interval say.
  void UpdateTimer();
  void PaintLine(HDC dc, const std::string& line, int left, int top) const;
  // Has screen readers told, once the running handler has ended, whether
  // ReadableText has changed since they were last told.
  void AnnounceTextLater();
  void AnnounceText();

  std::vector<std::string> credits_;
  std::string announcedText_;  // ReadableText when screen readers were last told
  bool announcePending_ = false;
  FontSpec font_{kTrebuchet, 13};
  COLORREF fontColor_ = RGB(0, 0, 0);
  int backgroundId_ = 0;
  COLORREF backgroundColor_ = RGB(255, 255, 255);
  bool showBorder_ = false;
  COLORREF borderColor_ = RGB(255, 255, 255);
  bool animate_ = false;
  unsigned interval_ = 0;
  unsigned timerInterval_ = 0;           // of the running timer; 0: no timer
  mutable int lineHeight_ = 0;           // 0: to be measured
  int scaleDpi_ = DpiScale::kDesignDpi;  // of the text position y_
  int y_ = 0;
  bool pressed_ = false;
  std::function<void()> onClick_;
};

}  // namespace havenlicht
