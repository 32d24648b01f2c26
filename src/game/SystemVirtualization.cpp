#include "game/SystemVirtualization.h"

#include <shlobj.h>
#include <windows.h>

#include "win/Handles.h"

namespace havenlicht {

namespace {

// The known folder's path, empty when the system has none (Program Files
// (x86) on a 32-bit Windows).
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path) result = path;
  CoTaskMemFree(path);
  return result;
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

bool EqualIgnoringCase(const wchar_t* a, const wchar_t* b, size_t length) {
  return CompareStringOrdinal(a, static_cast<int>(length), b, static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsPathWithin(const std::wstring& path, const std::wstring& root) {
  const std::wstring base = WithoutTrailingBackslash(root);
  if (base.empty() || path.size() < base.size()) return false;
  if (!EqualIgnoringCase(path.c_str(), base.c_str(), base.size())) return false;
  return path.size() == base.size() || path[base.size()] == L'\\';
}

SystemVirtualization::SystemVirtualization() {
  for (REFKNOWNFOLDERID id :
       {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows, FOLDERID_ProgramData}) {
    std::wstring root = KnownFolder(id);
    if (!root.empty()) roots_.push_back(root);
  }
  localAppData_ = KnownFolder(FOLDERID_LocalAppData);
}

bool SystemVirtualization::IsUnderVirtualizedRoot(const std::wstring& folder) {
  const std::wstring path = LongForm(folder);
  for (const auto& root : roots_)
    if (IsPathWithin(path, root) || IsPathWithin(path, LongForm(root))) return true;
  return false;
}

std::wstring SystemVirtualization::VirtualStoreFolder(const std::wstring& folder) {
  // %LOCALAPPDATA%\VirtualStore\ followed by the path without its drive:
  // C:\Program Files (x86)\Anno 1602\ is kept in
  // %LOCALAPPDATA%\VirtualStore\Program Files (x86)\Anno 1602\.
  std::wstring path = LongForm(folder);
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') path.erase(0, 3);
  std::wstring store = WithoutTrailingBackslash(localAppData_) + L"\\VirtualStore\\" + path;
  if (store.back() != L'\\') store += L'\\';
  return store;
}

bool SystemVirtualization::CanWriteGameFiles(const std::wstring& folder) {
  // A file of our own that the system removes as soon as it is closed.
  const std::wstring probe = folder + L"Havenlicht-Schreibprobe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  win::FileHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                   nullptr));
  if (!file.Valid() && GetLastError() == ERROR_ACCESS_DENIED) return false;
  file.Close();
  // The table itself may be protected where the folder is not. Opened
  // without truncation and shared with everyone, so nothing changes; a
  // table that another program holds open is not a question of rights.
  win::FileHandle table(CreateFileW((folder + L"text.cod").c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  return table.Valid() || GetLastError() != ERROR_ACCESS_DENIED;
}

bool SystemVirtualization::FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace havenlicht
