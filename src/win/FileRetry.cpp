#include "win/FileRetry.h"

#include <windows.h>

#include <algorithm>

#include "win/FileIo.h"
#include "win/MessagePump.h"

namespace havenlicht::win {

namespace {

constexpr unsigned kFirstPause = 50;
constexpr unsigned kLongestPause = 500;
constexpr unsigned kPatience = 3000;

// The scope in force. The program does all its file work on one thread (so
// do the tests); a plain variable, because thread-local storage under MinGW
// goes through TlsGetValue, which clears the last error code.
RetryScope* currentScope = nullptr;

bool IsInUse(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// Whether another program has the file open without letting others delete
// it: what makes a move over it, or its deletion, fail with access denied
// (Windows and Wine alike) rather than with a sharing violation. Opening it
// for deletion, sharing everything, meets that program's sharing mode.
bool HeldByAnother(const std::wstring& path) {
  if (path.empty()) return false;
  HANDLE probe = CreateFileW(SystemPath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

RetryPolicy PatientFileAccess() { return {kFirstPause, kLongestPause, kPatience, &WaitKeepingWindowsPainted}; }

RetryScope::RetryScope(const RetryPolicy& policy) : policy_(policy), outer_(currentScope) { currentScope = this; }

RetryScope::~RetryScope() { currentScope = outer_; }

bool RetryScope::IsOwnFile(const std::wstring& path) const {
  if (path.empty()) return false;
  return std::any_of(ownFiles_.begin(), ownFiles_.end(), [&](const std::wstring& own) {
    return CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), path.c_str(), static_cast<int>(path.size()),
                                TRUE) == CSTR_EQUAL;
  });
}

void NoteOwnFile(const std::wstring& path) {
  if (currentScope && !currentScope->IsOwnFile(path)) currentScope->ownFiles_.push_back(path);
}

bool TryWhileInUse(const std::function<bool()>& attempt, const std::wstring& path, const std::wstring& otherPath) {
  if (attempt()) return true;
  DWORD error = GetLastError();
  const RetryScope* scope = currentScope;
  if (!scope || !scope->policy_.wait) {
    SetLastError(error);
    return false;
  }
  const RetryPolicy& policy = scope->policy_;
  unsigned waited = 0;
  unsigned pause = policy.firstPause;
  for (;;) {
    // Access denied on a file of this scope's own making: another program
    // opened it as it appeared (a scanner), not a lack of rights; on any
    // other file only when another program demonstrably holds it.
    const bool held =
        IsInUse(error) || (error == ERROR_ACCESS_DENIED && (scope->IsOwnFile(path) || scope->IsOwnFile(otherPath) ||
                                                            HeldByAnother(path) || HeldByAnother(otherPath)));
    if (!held || waited >= policy.patience) {
      SetLastError(error);
      return false;
    }
    const unsigned now = std::max(1u, std::min(pause, policy.patience - waited));
    policy.wait(now);
    waited += now;
    pause = std::min(pause * 2, policy.longestPause);
    if (attempt()) return true;
    error = GetLastError();
  }
}

}  // namespace havenlicht::win
