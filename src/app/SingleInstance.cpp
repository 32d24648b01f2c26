#include "app/SingleInstance.h"

namespace havenlicht {

namespace {

// In the session's own namespace: each Windows session has its own.
constexpr wchar_t kMutexName[] = L"Local\\Havenlicht.Installer.{6A3E1F52-9C4B-4D7E-8B21-53F0C7A9E410}";
constexpr wchar_t kSharedName[] = L"Local\\Havenlicht.Installer.Process.{6A3E1F52-9C4B-4D7E-8B21-53F0C7A9E410}";

// The running instance's process ID, as it left it; 0 when there is none.
class SharedProcessId {
 public:
  explicit SharedProcessId(HANDLE mapping)
      : view_(mapping ? static_cast<volatile LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)))
                      : nullptr) {}
  SharedProcessId(const SharedProcessId&) = delete;
  SharedProcessId& operator=(const SharedProcessId&) = delete;
  ~SharedProcessId() {
    if (view_) UnmapViewOfFile(const_cast<LONG*>(view_));
  }
  void Set(DWORD id) {
    if (view_) InterlockedExchange(view_, static_cast<LONG>(id));
  }
  DWORD Get() const { return view_ ? static_cast<DWORD>(InterlockedCompareExchange(view_, 0, 0)) : 0; }

 private:
  volatile LONG* view_;
};

struct FrontWindowSearch {
  DWORD processId;
  HWND found = nullptr;
};

// Windows come in their order from the front: the first visible one of the
// process is the one the player saw last.
BOOL CALLBACK FindFrontWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<FrontWindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

SingleInstance::SingleInstance() {
  mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
  first_ = !mutex_ || GetLastError() != ERROR_ALREADY_EXISTS;
  shared_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), kSharedName);
  if (first_) SharedProcessId(shared_).Set(GetCurrentProcessId());
}

SingleInstance::~SingleInstance() {
  if (shared_) CloseHandle(shared_);
  if (mutex_) CloseHandle(mutex_);
}

void SingleInstance::ShowRunning() const {
  FrontWindowSearch search{SharedProcessId(shared_).Get()};
  if (search.processId == 0) return;
  EnumWindows(&FindFrontWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return;
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  SetForegroundWindow(search.found);
}

}  // namespace havenlicht
