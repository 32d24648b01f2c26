#pragma once
#include <string_view>

#include "fs/Handle.h"

namespace havenlicht::win {

// The standard output the program was given, for its quiet check run: the
// handle it inherited (a pipe, a file: "Havenlicht.exe /pruefen /still >
// ergebnis.txt"), else the console of the program that started it
// (AttachConsole(ATTACH_PARENT_PROCESS)), else none. To a pipe or a file each
// line goes as UTF-8, ended by CR LF; to a console as UTF-16, so that every
// character shows whatever the console's code page. Writing never fails the
// program: lines without an output go nowhere.
// https://learn.microsoft.com/windows/console/attachconsole
class StandardOutput {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  bool Present() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  // `line`: UTF-8 without its break.
  void WriteLine(std::string_view line) noexcept;

 private:
  HANDLE handle_ = nullptr;  // the inherited handle, not ours to close
  fs::FileHandle console_;   // the parent's console, opened here
  bool isConsole_ = false;
};

}  // namespace havenlicht::win
