#pragma once
#include <windows.h>

namespace havenlicht::test {

// A message-only window of a class of its own whose procedure is `proc`:
// something for a test to post messages to, which are handled wherever the
// code under test dispatches them. Destroyed with the object.
class MessageWindow {
 public:
  MessageWindow(const wchar_t* className, WNDPROC proc);
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;
  ~MessageWindow();

  HWND Get() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace havenlicht::test
