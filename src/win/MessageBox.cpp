#include "win/MessageBox.h"

#include <windows.h>

#include "base/Log.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht::win {

namespace {
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}
}  // namespace

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  LogFact("message shown: [" + Utf8ForLog(caption) + "] " + Utf8ForLog(text));
  // What led to the box is on the disk while the box is up: a player who
  // sends the log then, or whose program is ended from the box, sends it all.
  WriteLogNow();
  if (Sink()) {
    Sink()(Message{text, caption, icon});
    return;
  }
  // Without an owner, MB_TASKMODAL disables every top-level window of the
  // thread while the box is open: modal to the whole application, like a box
  // of the application itself, whichever window was active.
  const UINT style = MB_OK | MB_TASKMODAL |
                     (icon == MessageIcon::Error         ? MB_ICONERROR
                      : icon == MessageIcon::Information ? MB_ICONINFORMATION
                                                         : MB_ICONWARNING);
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
}

void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  ShowMessage(Widen(text), Widen(caption), icon);
}

}  // namespace havenlicht::win
