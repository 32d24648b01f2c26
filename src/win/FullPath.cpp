#include "win/FullPath.h"

#include <windows.h>

namespace havenlicht::win {

std::optional<std::wstring> FullPathName(const std::wstring& path) {
  std::wstring plain = path;
  if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0)
    plain = L"\\\\" + plain.substr(8);
  else if (plain.rfind(L"\\\\?\\", 0) == 0)
    plain = plain.substr(4);
  if (plain.empty()) return std::nullopt;
  // Up to the system's longest path; a longer one is no path of the program's.
  constexpr DWORD kLongestPath = 32767;
  // Most paths fit in MAX_PATH; a longer one is asked for again with the
  // room the system said it needs (a journal's check resolves some twenty
  // paths, and zeroing 64 KB for each cost more than resolving it).
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length > kLongestPath + 1) return std::nullopt;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    // Too small: `length` is the size needed, its terminating null included.
    full.resize(length);
  }
}

}  // namespace havenlicht::win
