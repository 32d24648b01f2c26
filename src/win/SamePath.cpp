/*
 * Compares counted views, so neither path needs a terminating null.
 */
#include "win/SamePath.h"

#include <windows.h>

namespace havenlicht::win {

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool PathStartsWith(std::wstring_view path, std::wstring_view prefix) {
  // Compares characters, not whole folder names: "C:\Gamesave" starts with "C:\Game".
  return path.size() >= prefix.size() && SamePath(path.substr(0, prefix.size()), prefix);
}

}  // namespace havenlicht::win
