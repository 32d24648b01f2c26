#include "win/FileRetry.h"

#include <windows.h>

#include <algorithm>

#include "win/FileLinks.h"
#include "win/FileSession.h"
#include "win/LogText.h"
#include "win/MessagePump.h"

namespace havenlicht::win {

namespace {

constexpr unsigned kFirstPause = 50;
constexpr unsigned kLongestPause = 500;
constexpr unsigned kPatience = 3000;

bool IsInUse(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// Whether another program has the file open without letting others delete
// it: what makes a move over it, or its deletion, fail with access denied
// (Windows and Wine alike) rather than with a sharing violation. Opening it
// for deletion, sharing everything, meets that program's sharing mode.
bool HeldByAnother(const HeldFolder* folder, const std::wstring& name) {
  if (!folder || name.empty()) return false;
  const FileHandle probe =
      OpenRelative(folder->Handle(), name, {DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN});
  return !probe.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

RetryPolicy PatientFileAccess() { return {kFirstPause, kLongestPause, kPatience, &WaitKeepingWindowsPainted}; }

bool TryWhileInUse(const FileSession& session, const std::function<bool()>& attempt, const HeldFolder* folder,
                   const std::wstring& name, const std::wstring& otherName) {
  if (attempt()) return true;
  DWORD error = GetLastError();
  // The file named in the log: the one the operation is about.
  const std::wstring logged = folder ? folder->Path() + (name.empty() ? otherName : name) : std::wstring();
  const RetryPolicy& policy = session.Retry();
  if (!policy.wait) {
    LogFileGiveUp(logged, error, 0);
    SetLastError(error);
    return false;
  }
  unsigned waited = 0;
  unsigned pause = policy.firstPause;
  for (;;) {
    // Access denied on a file of this session's own making: another program
    // opened it as it appeared (a scanner), not a lack of rights; on any
    // other file only when another program demonstrably holds it.
    const bool written = folder && (session.Wrote(*folder, name) || session.Wrote(*folder, otherName));
    const bool held = IsInUse(error) || (error == ERROR_ACCESS_DENIED &&
                                         (written || HeldByAnother(folder, name) || HeldByAnother(folder, otherName)));
    if (!held || waited >= policy.patience) {
      LogFileGiveUp(logged, error, waited);
      SetLastError(error);
      return false;
    }
    const unsigned now = std::max(1u, std::min(pause, policy.patience - waited));
    LogHeldFileWait(logged, error, now, waited);
    policy.wait(now);
    waited += now;
    pause = std::min(pause * 2, policy.longestPause);
    if (attempt()) return true;
    error = GetLastError();
  }
}

}  // namespace havenlicht::win
