/*
 * Wraps a Windows EDIT control so that text set as one string can be read back as the lines the
 * control broke it into. Create must come first, since the other methods send to hwnd_ and
 * ApplyScale also needs form_. Strings are Windows-1252 outside and UTF-16 inside, converted at
 * each crossing. Lines builds on LineCount and Line, so its result depends on the box's width and
 * font at that moment.
 */
#include "ui/MemoBox.h"

#include "base/Error.h"
#include "ui/Form.h"
#include "win/Text.h"

namespace havenlicht {

MemoBox::~MemoBox() {
  // A parent window destroys its children with itself, so the handle may already be dead here.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void MemoBox::Create(Form& form, int left, int top, int width, int height, const FontSpec& font, bool visible) {
  // No ES_AUTOHSCROLL: the box wraps words at its width.
  DWORD style =
      WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | (visible ? WS_VISIBLE : 0);
  // The unscaled values are kept so that ApplyScale starts from 96 dpi each time and rounding does
  // not add up.
  form_ = &form;
  design_ = {left, top, width, height};
  font_ = font;
  DesignRect r = Scaled(design_, form.Scale());
  hwnd_ = CreateWindowExW(0, L"EDIT", L"", style, r.left, r.top, r.width, r.height, form.Handle(), nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw Error(ErrorKind::WindowNotCreated);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(SharedFont(AtScale(font_, form.Scale()))), FALSE);
  form.StackOnTop(hwnd_);
}

void MemoBox::ApplyScale() {
  DesignRect r = Scaled(design_, form_->Scale());
  SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The box wraps its text anew for the new width and font.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(SharedFont(AtScale(font_, form_->Scale()))), FALSE);
}

std::string MemoBox::Text() const {
  int n = GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  // The extra element takes the terminating null; the resize then cuts to the count really copied,
  // as the announced length may be too large.
  n = GetWindowTextW(hwnd_, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return win::Narrow(text);
}

void MemoBox::SetText(const std::string& cp1252) { SetWindowTextW(hwnd_, win::Widen(cp1252).c_str()); }

int MemoBox::LineCount() const {
  // An EDIT box reports at least one line, even when empty. "a", CR LF, "b", CR LF gives 3 lines,
  // the last of length 0, so 2 are returned; empty text gives 0.
  int count = static_cast<int>(SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0));
  LRESULT lastStart = SendMessageW(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
  // EM_LINELENGTH takes a character index, not a line number, hence the EM_LINEINDEX before it.
  if (SendMessageW(hwnd_, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0) --count;
  return count;
}

std::string MemoBox::Line(int index) const {
  LRESULT start = SendMessageW(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
  // EM_LINEINDEX answers -1 for a line past the end.
  if (start < 0) return {};
  int length = static_cast<int>(SendMessageW(hwnd_, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  // EM_GETLINE reads the buffer size from the buffer's first WORD.
  std::wstring buffer(static_cast<size_t>(length > 1 ? length : 1), L'\0');
  // The buffer has at least one element, so this size word fits even for an empty line. EM_GETLINE
  // adds no terminating null, so no room is set aside for one.
  buffer[0] = static_cast<wchar_t>(length);
  int copied = static_cast<int>(
      SendMessageW(hwnd_, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())));
  buffer.resize(static_cast<size_t>(copied));
  return win::Narrow(buffer);
}

std::vector<std::string> MemoBox::Lines() const {
  std::vector<std::string> lines;
  int count = LineCount();
  for (int i = 0; i < count; ++i) lines.push_back(Line(i));
  return lines;
}

}  // namespace havenlicht
