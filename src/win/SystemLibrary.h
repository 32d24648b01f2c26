#pragma once
#include <windows.h>

namespace havenlicht::win {

// Keeps every later DLL load of the process, also one a system DLL makes on
// the program's behalf, to the system folder: the program's own folder (a
// download folder, where anyone may have put a DLL) and the current folder
// are no longer searched. Called first thing at start-up. Uses
// SetDefaultDllDirectories where the system has it (Windows 8 on, Windows 7
// with KB2533623), else at least takes the current folder out of the search.
// Returns whether the search is limited to the system folder.
// https://learn.microsoft.com/windows/win32/dlls/dynamic-link-library-security
bool LimitDllSearchToSystemFolder();

// A DLL of Windows that is not a known DLL, loaded from the system folder
// only, never from the program's folder or the current folder; freed when
// the owner goes. A module of that name that the process already holds from
// another folder is not taken. A DLL that cannot be loaded from the system
// folder leaves the owner empty.
class SystemLibrary {
 public:
  // `name` is a bare file name such as L"version.dll".
  explicit SystemLibrary(const wchar_t* name);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;
  ~SystemLibrary();

  bool Loaded() const { return module_ != nullptr; }
  HMODULE Get() const { return module_; }

  // The exported function `name` as a pointer of the given type; nullptr
  // when the DLL is not loaded or lacks the function. Look a function up
  // once and keep the pointer.
  template <typename Function>
  Function* Find(const char* name) const {
    if (!module_) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_ = nullptr;
};

}  // namespace havenlicht::win
