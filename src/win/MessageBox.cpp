#include "win/MessageBox.h"

#include <windows.h>

#include "win/Text.h"

namespace havenlicht::win {

namespace {
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}
}  // namespace

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (Sink()) {
    Sink()(Message{text, caption, icon});
    return;
  }
  UINT style = MB_OK | (icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONWARNING);
  HWND owner = GetActiveWindow();
  // Without an owner, MB_TASKMODAL disables every top-level window of the
  // thread: the box is modal to the whole application either way.
  if (!owner) style |= MB_TASKMODAL;
  MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), style);
}

}  // namespace havenlicht::win
