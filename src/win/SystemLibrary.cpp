#include "win/SystemLibrary.h"

#include <string>

#include "base/Paths.h"
#include "fs/ByPath.h"

namespace havenlicht::win {

namespace {

// The system folder ("C:\Windows\System32"), empty when the system names none.
std::wstring SystemFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length == 0 || length >= folder.size()) return {};
  folder.resize(length);
  return folder;
}

// Whether the module was loaded from that folder.
bool LoadedFrom(HMODULE module, const std::wstring& folder) {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return false;
  path.resize(length);
  return fs::SamePath(FolderOfPath(path), folder + L"\\");
}

}  // namespace

bool LimitDllSearchToSystemFolder() {
  // Looked up, not imported: the program must start on a Windows 7 without
  // the update that brought it.
  // https://learn.microsoft.com/windows/win32/api/libloaderapi/nf-libloaderapi-setdefaultdlldirectories
  using SetDefaultDirectories = BOOL WINAPI(DWORD);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto* setDefaultDirectories = kernel ? reinterpret_cast<SetDefaultDirectories*>(reinterpret_cast<void*>(
                                             GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                       : nullptr;
  if (setDefaultDirectories && setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  // The empty text takes the current folder out of the search order.
  SetDllDirectoryW(L"");
  return false;
}

SystemLibrary::SystemLibrary(const wchar_t* name) {
  const std::wstring folder = SystemFolder();
  if (folder.empty()) return;
  module_ = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module_ && LoadedFrom(module_, folder)) return;
  // A system without the search flags, or a DLL of that name from elsewhere
  // already in the process (the loader gives that one for a bare name; Wine's
  // own user32 imports version.dll through the ordinary search): the DLL by
  // its full path in the system folder, its dependencies searched from there.
  if (module_) FreeLibrary(module_);
  const std::wstring path = folder + L"\\" + name;
  module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module_ && !LoadedFrom(module_, folder)) {
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

SystemLibrary::~SystemLibrary() {
  if (module_) FreeLibrary(module_);
}

}  // namespace havenlicht::win
