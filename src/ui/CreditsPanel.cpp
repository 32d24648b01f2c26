/*
 * Scrolls marked-up lines through a panel by changing a single number, y_, from which painting
 * derives the place of every line. A timer message runs Step, which stores the next position and
 * invalidates; the paint that follows draws just the lines in view. Whatever affects movement goes
 * through UpdateTimer, which compares the wanted interval with the running one. Text changes reach
 * screen readers through a message the panel posts to itself. Create must come before any method
 * that needs the window.
 */
#include "ui/CreditsPanel.h"

#include <windowsx.h>

#include "ui/AccessibleControl.h"
#include "ui/JpegImage.h"
#include "ui/Paint.h"
#include "ui/ScaledPicture.h"
#include "ui/core/CreditsMarkup.h"
#include "ui/core/CreditsScroll.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {
constexpr UINT_PTR kStepTimer = 1;
// Posted to the panel itself: tell screen readers what changed.
constexpr UINT kAnnounceTextMessage = WM_APP + 1;
}  // namespace

void CreditsPanel::Create(Form& form, int left, int top, int width, int height, bool visible) {
  CreateControl(form, L"TScrollingCredits", left, top, width, height, {}, visible);
  // Records the scale y_ belongs to, which ScaleChanged later needs as its divisor.
  scaleDpi_ = Scale().Dpi();
  SetCreditsFont(font_, fontColor_);
  y_ = CreditsShownTop(height);
}

void CreditsPanel::SetCredits(std::vector<std::string> lines) {
  credits_ = std::move(lines);
  Refresh();
  AnnounceTextLater();
}

void CreditsPanel::AddCredit(const std::string& line) { AddCredits({line}); }

void CreditsPanel::AddCredits(const std::vector<std::string>& lines) {
  credits_.insert(credits_.end(), lines.begin(), lines.end());
  Refresh();
  AnnounceTextLater();
}

std::string CreditsPanel::ReadableText() const {
  std::string text;
  if (!Visible()) return text;
  for (std::size_t i = 0; i < credits_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += ParseCreditsLine(credits_[i]).text;
  }
  return text;
}

// Further changes while a message is pending are covered by it, as the text is read only on its
// arrival. If posting fails, the news is told at once instead of being lost.
void CreditsPanel::AnnounceTextLater() {
  if (announcePending_ || !Handle()) return;
  announcePending_ = PostMessageW(Handle(), kAnnounceTextMessage, 0, 0) != FALSE;
  if (!announcePending_) AnnounceText();
}

// Compares with the text last told, so emptying and refilling the panel with the same lines stays
// silent. Name and value are both announced because the panel answers both with this text.
void CreditsPanel::AnnounceText() {
  std::string text = ReadableText();
  if (text == announcedText_) return;
  announcedText_ = std::move(text);
  AnnounceChange(Handle(), AccessibleText::Name);
  AnnounceChange(Handle(), AccessibleText::Value);
}

void CreditsPanel::ClearCredits() { SetCredits({}); }

void CreditsPanel::SetCreditsFont(const FontSpec& font, COLORREF color) {
  font_ = font;
  fontColor_ = color;
  // Zero marks the height as stale; LineHeight measures again at its next call.
  lineHeight_ = 0;
  Refresh();
}

int CreditsPanel::LineHeight() const {
  // Measured when first needed: a font's first use costs its loading, and a
  // hidden panel may never need it.
  if (lineHeight_ == 0) {
    win::ClientDC screen(nullptr);
    win::SelectGuard select(screen.Get(), ScaledFont(font_));
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), L"A", 1, &size);
    lineHeight_ = size.cy;
  }
  return lineHeight_;
}

void CreditsPanel::ScaleChanged() {
  // The text keeps its place in proportion to the panel.
  y_ = MulDiv(y_, Scale().Dpi(), scaleDpi_);
  // Must follow the conversion of y_, which divides by the old value: a y_ of 60 at 96 dpi becomes
  // 90 at 144 dpi.
  scaleDpi_ = Scale().Dpi();
  lineHeight_ = 0;
}

void CreditsPanel::SetBackgroundImage(int resourceId) {
  // Decoded when the panel is first drawn: the main window's panel stays
  // hidden until a briefing is shown.
  backgroundId_ = resourceId;
  Refresh();
}

void CreditsPanel::SetBackgroundColor(COLORREF color) {
  backgroundColor_ = color;
  Refresh();
}

void CreditsPanel::SetBorder(bool show, COLORREF color) {
  showBorder_ = show;
  borderColor_ = color;
  Refresh();
}

void CreditsPanel::SetAnimate(bool animate) {
  animate_ = animate;
  if (animate_) y_ = CreditsRestartTop(Height(), LineHeight());
  Refresh();
  UpdateTimer();
}

void CreditsPanel::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  UpdateTimer();
}

void CreditsPanel::SetVisible(bool visible) {
  if (visible == Visible()) return;
  if (visible) y_ = CreditsShownTop(Height());
  // Show is deleted in this class, hence the qualified call. It comes before UpdateTimer and the
  // announcements, which depend on the new visibility: a hidden panel wants no timer and has an
  // empty readable text.
  Control::Show(visible);
  UpdateTimer();
  AnnounceShown(Handle(), visible);
  AnnounceTextLater();
}

void CreditsPanel::Step() {
  // One pixel at 96 dpi, scaled, so that the text moves about as fast at
  // every scale.
  y_ = NextCreditsTop(y_, credits_.size(), LineHeight(), Height(), Scale()(1));
  Refresh();
}

void CreditsPanel::UpdateTimer() {
  unsigned wanted = Visible() && animate_ ? interval_ : 0;
  // Leaves a timer with the right interval alone, since setting it again would restart its current
  // wait and delay the next step.
  if (wanted == timerInterval_) return;
  if (wanted == 0)
    KillTimer(Handle(), kStepTimer);
  else
    SetTimer(Handle(), kStepTimer, wanted, nullptr);  // replaces a running one
  timerInterval_ = wanted;
}

LRESULT CreditsPanel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The message number comes from a function call and so cannot be a case label. Name and value
  // get the same answer, so wParam isn't looked at.
  if (msg == AccessibleTextMessage()) return AnswerAccessibleText(win::Widen(ReadableText()));
  switch (msg) {
    case kAnnounceTextMessage:
      announcePending_ = false;
      AnnounceText();
      return 0;
    case WM_GETOBJECT:
      if (LRESULT object = AnswerAccessibleObject(Handle(), AccessibleRole::StaticText, wParam, lParam)) return object;
      return Control::HandleMessage(msg, wParam, lParam);
    case WM_TIMER:
      if (wParam == kStepTimer) Step();
      return 0;
    case WM_LBUTTONDOWN:
      // With the capture held, the button's release arrives here even when the pointer has left
      // the panel.
      SetCapture(Handle());
      pressed_ = true;
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED to this window. The
      // click then counts only if the release lies inside the panel.
      pressed_ = false;
      ReleaseCapture();
      RECT client{0, 0, Width(), Height()};
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (PtInRect(&client, point) && onClick_) onClick_();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture in any other way cancels the press, so a later release doesn't click.
      pressed_ = false;
      return 0;
    default:
      return Control::HandleMessage(msg, wParam, lParam);
  }
}

// Relies on the transparent background mode and top-left alignment that PaintLayer sets on the DC
// beforehand.
void CreditsPanel::PaintLine(HDC dc, const std::string& line, int left, int top) const {
  CreditsLine parsed = ParseCreditsLine(line);
  FontSpec font = font_;
  // Starts again from face and height, dropping the base font's other styles; the line's own
  // italic and underline are added below.
  if (parsed.boldAlone) font = {font_.face, font_.pixelHeight, true, false, false};
  font.italic = font.italic || parsed.italic;
  font.underline = font.underline || parsed.underline;
  COLORREF color = parsed.color ? RGB(parsed.color->red, parsed.color->green, parsed.color->blue) : fontColor_;
  std::wstring text = win::Widen(parsed.text);
  win::SelectGuard select(dc, ScaledFont(font));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SetTextColor(dc, color);
  // Centres the text by whole pixels: in a panel 400 wide, a text 101 wide starts at left + 200 -
  // 50 = left + 150.
  TextOutW(dc, left + Width() / 2 - size.cx / 2, top, text.c_str(), static_cast<int>(text.size()));
}

void CreditsPanel::PaintLayer(HDC dc, POINT origin) const {
  RECT panel{origin.x, origin.y, origin.x + Width(), origin.y + Height()};
  if (backgroundId_)
    PictureAtScale(backgroundId_, Scale()).DrawStretched(dc, panel);
  else
    FillSolid(dc, panel, backgroundColor_);

  // The DC may be the form's shared buffer, so the clipping and text settings made here must not
  // remain for the next layer.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, panel.left, panel.top, panel.right, panel.bottom);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  CreditsLineRange range = VisibleCreditsLines(y_, credits_.size(), LineHeight(), Height());
  for (std::size_t i = range.first; i < range.end; ++i) {
    PaintLine(dc, credits_[i], origin.x, origin.y + y_ + static_cast<int>(i) * LineHeight());
  }
  RestoreDC(dc, saved);

  // Drawn last so that text scrolling past the edges cannot cover the border.
  if (showBorder_) FrameSolid(dc, panel, borderColor_);
}

}  // namespace havenlicht
