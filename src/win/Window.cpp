/*
 * Ties a C++ object to a system window. CreateWindowHandle passes `this` as the creation
 * parameter; WindowProc stores it in the window's user data at WM_NCCREATE, finds it there for
 * later messages and calls HandleMessage behind RunGuarded. Only WindowProc sets and clears hwnd_,
 * so a derived class must register its window class with RegisterWindowClass before it creates the
 * window.
 */
#include "win/Window.h"

#include "base/Error.h"
#include "win/ErrorReport.h"
#include "win/Text.h"

namespace havenlicht::win {

Window::~Window() {
  if (hwnd_) {
    // Cleared before DestroyWindow: the derived part of the object is already gone here, so
    // WM_DESTROY and WM_NCDESTROY must reach DefWindowProcW and not HandleMessage.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

std::string Window::Text() const {
  int n = GetWindowTextLengthW(hwnd_);
  // Room for the terminating null as well: a text of 4 units needs a buffer of 5. The length may
  // be an overestimate, so the count actually copied trims the string below.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(hwnd_, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return Narrow(text);
}

void Window::SetText(const std::string& cp1252) { SetWindowTextW(hwnd_, Widen(cp1252).c_str()); }

void Window::Show(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
// Reads the window's own style bit; IsWindowVisible would also answer false when a parent is
// hidden.
bool Window::Visible() const { return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }
void Window::Enable(bool enabled) { EnableWindow(hwnd_, enabled); }
bool Window::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
void Window::Repaint() {
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
void Window::PaintPending() { RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
void Window::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

void Window::RegisterWindowClass(const wchar_t* className, UINT style, HBRUSH background, HICON icon, HICON smallIcon) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // A class that is already registered keeps its first style, background and icons; later
  // arguments for the same name have no effect.
  if (GetClassInfoExW(instance, className, &wc)) return;
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = &Window::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.hIconSm = smallIcon;
  wc.lpszClassName = className;
  if (!RegisterClassExW(&wc)) throw Error(ErrorKind::WindowClass);
}

void Window::CreateWindowHandle(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style, int x,
                                int y, int width, int height, HWND parent, HMENU id) {
  HWND hwnd = CreateWindowExW(exStyle, className, Widen(text).c_str(), style, x, y, width, height, parent, id,
                              GetModuleHandleW(nullptr), this);
  if (!hwnd) throw Error(ErrorKind::WindowNotCreated);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultHandling(msg, wParam, lParam); }

LRESULT Window::DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, have no object yet.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    RunGuarded([&] { result = self->HandleMessage(msg, wParam, lParam); });
    // Cleared only after the handler, since DefaultHandling still needs the handle; the destructor
    // then does not destroy the window a second time. The handler must therefore not delete the
    // object.
    self->hwnd_ = nullptr;
    return result;
  }
  if (msg == WM_PAINT) {
    // A paint that failed once is reported once: from then on the window
    // draws nothing, instead of a new box at every repaint. The area is
    // validated before the report's box opens, whose message loop would
    // otherwise ask for the same paint again at once.
    auto giveUpPainting = [&] {
      self->paintFailed_ = true;
      ValidateRect(hwnd, nullptr);
    };
    if (self->paintFailed_) {
      ValidateRect(hwnd, nullptr);
      return 0;
    }
    RunGuarded([&] { result = self->HandleMessage(msg, wParam, lParam); }, giveUpPainting);
    return result;
  }
  if (!RunGuarded([&] { result = self->HandleMessage(msg, wParam, lParam); })) return 0;
  return result;
}

}  // namespace havenlicht::win
