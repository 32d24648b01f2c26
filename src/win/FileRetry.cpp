#include "win/FileRetry.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace havenlicht::win {

namespace {

constexpr unsigned kFirstPause = 50;
constexpr unsigned kLongestPause = 500;
constexpr unsigned kPatience = 3000;

// The one scope in force on this thread (the program has one thread; tests
// run theirs one at a time).
thread_local RetryScope* currentScope = nullptr;

bool IsInUse(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// What the user does to a window: keys, the mouse in and around it, the
// system menu's commands (also those the taskbar posts) and a close.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_NCMOUSEHOVER ||
         message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE || message == WM_INPUT ||
         message == WM_SYSCOMMAND || message == WM_CLOSE;
}

// Dispatches what is pending; returns a quit message's code when one came.
std::optional<int> DispatchAllButInput() {
  std::optional<int> quit;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = static_cast<int>(msg.wParam);
      continue;
    }
    if (IsUserInput(msg.message)) continue;
    DispatchMessageW(&msg);
  }
  return quit;
}

}  // namespace

RetryPolicy PatientFileAccess() { return {kFirstPause, kLongestPause, kPatience, &WaitKeepingWindowsPainted}; }

void WaitKeepingWindowsPainted(unsigned milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  std::optional<int> quit;
  for (;;) {
    if (std::optional<int> q = DispatchAllButInput()) quit = q;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, 0);
  }
  // Posted again once the wait is over, for the message loop to end on.
  if (quit) PostQuitMessage(*quit);
}

RetryScope::RetryScope(const RetryPolicy& policy) : policy_(policy), outer_(currentScope) { currentScope = this; }

RetryScope::~RetryScope() { currentScope = outer_; }

bool RetryScope::IsOwnFile(const std::wstring& path) const {
  if (path.empty()) return false;
  return std::any_of(ownFiles_.begin(), ownFiles_.end(), [&](const std::wstring& own) {
    return CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), path.c_str(),
                                static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
  });
}

void NoteOwnFile(const std::wstring& path) {
  if (currentScope && !currentScope->IsOwnFile(path)) currentScope->ownFiles_.push_back(path);
}

bool TryWhileInUse(const std::function<bool()>& attempt, const std::wstring& path, const std::wstring& otherPath) {
  if (attempt()) return true;
  const RetryScope* scope = currentScope;
  if (!scope || !scope->policy_.wait) return false;
  const RetryPolicy& policy = scope->policy_;
  unsigned waited = 0;
  unsigned pause = policy.firstPause;
  for (;;) {
    const DWORD error = GetLastError();
    // Access denied on a file of this scope's own making: another program
    // opened it as it appeared (a scanner), not a lack of rights.
    const bool held =
        IsInUse(error) || (error == ERROR_ACCESS_DENIED && (scope->IsOwnFile(path) || scope->IsOwnFile(otherPath)));
    if (!held || waited >= policy.patience) {
      SetLastError(error);
      return false;
    }
    const unsigned now = std::max(1u, std::min(pause, policy.patience - waited));
    policy.wait(now);
    waited += now;
    pause = std::min(pause * 2, policy.longestPause);
    if (attempt()) return true;
  }
}

}  // namespace havenlicht::win
