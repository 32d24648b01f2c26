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
  std::wstring full(32768, L'\0');
  const DWORD length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return std::nullopt;
  full.resize(length);
  return full;
}

}  // namespace havenlicht::win
