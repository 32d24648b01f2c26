/*
 * Settles on an output once, in the constructor, and WriteLine then sends each line there. An
 * inherited handle wins over the parent's console, and whether the chosen one is a console decides
 * the encoding. With neither, handle_ stays null and WriteLine returns at once.
 */
#include "win/StandardOutput.h"

#include <string>

#include "base/Utf8.h"

namespace havenlicht::win {

namespace {

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  // Succeeds for console handles only; a pipe, a file or NUL fails here.
  return GetConsoleMode(handle, &mode) != FALSE;
}

}  // namespace

StandardOutput::StandardOutput() {
  HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
  // A program for the window system gets a handle only where its starter
  // gave one (a redirection, a pipe); GetFileType tells a live one.
  if (inherited && inherited != INVALID_HANDLE_VALUE && GetFileType(inherited) != FILE_TYPE_UNKNOWN) {
    handle_ = inherited;
    isConsole_ = IsConsoleHandle(inherited);
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  console_ = fs::FileHandle(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
  if (!console_.Valid()) return;
  // Borrowed from console_, which must stay open as long as handle_ is used.
  handle_ = console_.Get();
  isConsole_ = true;
}

void StandardOutput::WriteLine(std::string_view line) noexcept {
  if (!Present()) return;
  try {
    const std::string text = std::string(line) + "\r\n";
    if (isConsole_) {
      const std::u16string wide = Utf8ToUtf16(text).value_or(u"?\r\n");
      DWORD written = 0;
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      return;
    }
    // A pipe may take only part of the bytes, so the rest is offered again; a write of zero bytes
    // ends the loop, which would otherwise spin.
    for (std::size_t at = 0; at < text.size();) {
      DWORD written = 0;
      if (!WriteFile(handle_, text.data() + at, static_cast<DWORD>(text.size() - at), &written, nullptr) ||
          written == 0)
        return;
      at += written;
    }
  } catch (...) {
  }
}

}  // namespace havenlicht::win
