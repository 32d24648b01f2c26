/*
 * Registers a class and creates a message-only window of it, throwing if no window results.
 */
#include "support/MessageWindow.h"

#include <stdexcept>

namespace havenlicht::test {

MessageWindow::MessageWindow(const wchar_t* className, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  // Fails for a name already registered; the window then gets the earlier class's procedure.
  RegisterClassW(&wc);
  hwnd_ = CreateWindowW(className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("no message window");
}

MessageWindow::~MessageWindow() { DestroyWindow(hwnd_); }

}  // namespace havenlicht::test
