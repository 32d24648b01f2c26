#pragma once
#include <windows.h>

#include <optional>

namespace havenlicht::test {

// The display scale of the processes that start from now on: the value
// LogPixels under HKEY_CURRENT_USER\Control Panel\Desktop, which Wine reads
// when a process starts (one that runs keeps its dpi). At scope exit the
// value is put back as it was, also when the test fails.
class DisplayScale {
 public:
  explicit DisplayScale(int dpi);
  DisplayScale(const DisplayScale&) = delete;
  DisplayScale& operator=(const DisplayScale&) = delete;
  ~DisplayScale();

 private:
  std::optional<DWORD> before_;  // nothing: the value was not there
};

}  // namespace havenlicht::test
