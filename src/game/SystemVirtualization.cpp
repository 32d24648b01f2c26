#include "game/SystemVirtualization.h"

#include <windows.h>
// KNOWNFOLDERID and its flags; shlobj.h needs windows.h first.
#include <shlobj.h>

#include <memory>

#include "base/GameFiles.h"
#include "fs/ByPath.h"
#include "win/SystemLibrary.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The known folder's path from the known-folder API, empty when the system
// has none. Asked only where the process's environment does not name the
// folder: the shell's library and COM, loaded from the system folder for
// this, cost a start-up some milliseconds and megabytes under Wine.
// https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shgetknownfolderpath
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  using GetKnownFolder = HRESULT WINAPI(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
  using FreeTaskMemory = void WINAPI(void*);
  static const win::SystemLibrary shell(L"shell32.dll");
  static const win::SystemLibrary com(L"ole32.dll");
  static auto* const getKnownFolder = shell.Find<GetKnownFolder>("SHGetKnownFolderPath");
  static auto* const freeTaskMemory = com.Find<FreeTaskMemory>("CoTaskMemFree");
  if (!getKnownFolder || !freeTaskMemory) return {};
  PWSTR path = nullptr;
  const HRESULT result = getKnownFolder(id, KF_FLAG_DONT_VERIFY, nullptr, &path);
  // The path is the caller's to free, also when the call failed.
  const std::unique_ptr<wchar_t, FreeTaskMemory*> owned(path, freeTaskMemory);
  return SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
}

// A known folder as the environment of every process names it (Windows sets
// these variables from the same known folders at logon), else from the
// known-folder API.
std::wstring FolderNamed(const wchar_t* variable, REFKNOWNFOLDERID id) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(variable, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return KnownFolder(id);
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

// The Windows folder the system shares among its users.
std::wstring WindowsFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemWindowsDirectoryW(path.data(), static_cast<UINT>(path.size()));
  if (length == 0 || length >= path.size()) return KnownFolder(FOLDERID_Windows);
  path.resize(length);
  return path;
}

// The folder's long form ("C:\PROGRA~2\" becomes "C:\Program Files (x86)\"),
// so that a short name in the registry is recognised; unchanged when the
// folder cannot be resolved.
std::wstring LongForm(const std::wstring& path) {
  DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::wstring result(size, L'\0');
  DWORD written = GetLongPathNameW(path.c_str(), result.data(), size);
  if (written == 0 || written >= size) return path;
  result.resize(written);
  return result;
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

bool IsPathWithin(const std::wstring& path, const std::wstring& root) {
  const std::wstring base = WithoutTrailingBackslash(root);
  if (base.empty() || !fs::PathStartsWith(path, base)) return false;
  return path.size() == base.size() || path[base.size()] == L'\\';
}

SystemVirtualization::SystemVirtualization() {
  // A 64-bit process's environment names both program folders.
  for (std::wstring root : {FolderNamed(L"ProgramFiles", FOLDERID_ProgramFiles),
                            FolderNamed(L"ProgramFiles(x86)", FOLDERID_ProgramFilesX86), WindowsFolder(),
                            FolderNamed(L"ProgramData", FOLDERID_ProgramData)}) {
    if (!root.empty()) roots_.push_back(std::move(root));
  }
  localAppData_ = FolderNamed(L"LOCALAPPDATA", FOLDERID_LocalAppData);
}

bool SystemVirtualization::IsUnderVirtualizedRoot(const std::wstring& folder) {
  for (const auto& root : roots_)
    if (IsPathWithin(folder, root)) return true;
  // A short name on either side ("C:\PROGRA~2\" from an old installer's
  // registry entry). Resolving a name asks the file system for each of its
  // folders, so each is resolved once.
  const std::wstring& path = LongFormOf(folder);
  for (const auto& root : roots_)
    if (IsPathWithin(path, root) || IsPathWithin(path, LongFormOf(root))) return true;
  return false;
}

const std::wstring& SystemVirtualization::LongFormOf(const std::wstring& path) {
  // The short names Windows makes always carry a tilde (PROGRA~2, AB12C~1):
  // a path without one has none to resolve.
  if (path.find(L'~') == std::wstring::npos) return path;
  auto known = longForms_.find(path);
  if (known == longForms_.end()) known = longForms_.emplace(path, LongForm(path)).first;
  return known->second;
}

std::wstring SystemVirtualization::VirtualStoreFolder(const std::wstring& folder) {
  // %LOCALAPPDATA%\VirtualStore\ followed by the path without its drive:
  // C:\Program Files (x86)\Anno 1602\ is kept in
  // %LOCALAPPDATA%\VirtualStore\Program Files (x86)\Anno 1602\.
  std::wstring path = LongFormOf(folder);
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') path.erase(0, 3);
  std::wstring store = WithoutTrailingBackslash(localAppData_) + L"\\VirtualStore\\" + path;
  if (store.back() != L'\\') store += L'\\';
  return store;
}

bool SystemVirtualization::CanWriteGameFiles(const std::wstring& folder) {
  // A file of our own, removed as soon as it is made; then the table itself,
  // which may be protected where the folder is not.
  const std::wstring probe = folder + L"Havenlicht-Schreibprobe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  return fs::MayCreateFile(probe) && fs::MayWriteFile(folder + win::Widen(kTextTableName));
}

bool SystemVirtualization::FileExists(const std::wstring& path) { return fs::IsFileAt(path); }

}  // namespace havenlicht
