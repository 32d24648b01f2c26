#include "game/GameFolderLookup.h"

#include <windows.h>

#include "base/Error.h"
#include "base/GameFiles.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "game/DriveSearch.h"
#include "win/Handles.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::wstring AppPathsKey() {
  return L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + win::Widen(kGameProgramName);
}
constexpr wchar_t kPathValue[] = L"Path";

}  // namespace

std::wstring RegisteredGamePath() {
  // The game is a 32-bit program: its entry lives in the 32-bit view. KEY_READ
  // alone, so a user without write access to HKLM reads it all the same.
  // https://learn.microsoft.com/windows/win32/winprog64/accessing-an-alternate-registry-view
  win::RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, AppPathsKey().c_str(), 0, KEY_READ | KEY_WOW64_32KEY, key.Receive()) !=
      ERROR_SUCCESS)
    return {};
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), kPathValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return {};
  // Room for a terminating NUL that the stored data may lack.
  std::wstring data(size / sizeof(wchar_t) + 2, L'\0');
  DWORD got = size;
  if (RegQueryValueExW(key.Get(), kPathValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
      ERROR_SUCCESS)
    throw Error(ErrorKind::RegistryValueRead);
  if (type != REG_SZ && type != REG_EXPAND_SZ) throw Error(ErrorKind::RegistryValueType);
  data.resize(wcsnlen(data.c_str(), got / sizeof(wchar_t)));
  return data;
}

std::wstring LocateGameFolder() {
  DriveSearch fileFind;
  return LocateGameFolder(fileFind);
}

std::wstring LocateGameFolder(DriveSearch& fileFind) {
  std::wstring candidate = RegisteredGamePath() + L"\\";
  LogFact(candidate != L"\\" ? "game folder from the registry (App Paths 1602.exe, Path): " + win::Utf8ForLog(candidate)
                             : "registry: no App Paths value for 1602.exe; searching the drives");
  if (candidate != L"\\") return candidate;
  fileFind.SetSearch(kGameProgramName);
  fileFind.SetEnabled(true);
  LogFact(fileFind.Found().empty() ? "drive search: 1602.exe not found"
                                   : "drive search found: " + win::Utf8ForLog(fileFind.Found()));
  return FolderOfPath(fileFind.Found());
}

}  // namespace havenlicht
