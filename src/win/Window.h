#pragma once
#include <windows.h>

#include <string>

namespace havenlicht::win {

// Base of every window and control of the program: the window procedure
// stores `this` at WM_NCCREATE and hands each message to HandleMessage, which
// runs behind the standard error guard (an exception becomes the standard
// error report and the message counts as handled).
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }

  // Window text as Windows-1252 bytes (the caption screen readers read).
  std::string Text() const;
  void SetText(const std::string& cp1252);

  void Show(bool visible);
  bool Visible() const;
  void Enable(bool enabled);
  bool Enabled() const;
  // Redraws at once, without waiting for the message loop.
  void Repaint();
  // Paints at once what is not up to date (this window and its children),
  // without waiting for the message loop; draws nothing when all is.
  void PaintPending();
  void Invalidate();

 protected:
  // Registers the class once per process (CS_DBLCLKS off: a double click
  // arrives as two clicks, like a button's). Without a small icon the
  // system makes one from `icon`.
  static void RegisterWindowClass(const wchar_t* className, UINT style = CS_HREDRAW | CS_VREDRAW,
                                  HBRUSH background = nullptr, HICON icon = nullptr, HICON smallIcon = nullptr);
  // Creates the window; throws Error when the system cannot build it.
  void CreateWindowHandle(DWORD exStyle, const wchar_t* className, const std::string& text, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU id = nullptr);

  // Called for every message; the default passes it to DefWindowProc.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  bool paintFailed_ = false;
};

}  // namespace havenlicht::win
