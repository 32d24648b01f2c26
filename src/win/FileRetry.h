#pragma once
#include <functional>
#include <string>
#include <vector>

namespace havenlicht::win {

// How the file layer meets a file that another program holds for a moment:
// a virus scanner reading each new or changed file, a backup, sync or
// indexing service, Explorer reading icons. An operation that fails because
// the file is in use (a sharing or lock violation, or access denied on a
// file written or renamed within the same RetryScope) is tried again after
// a pause; the pauses double from `firstPause` up to `longestPause` until
// they add up to `patience`, and then the failure counts as it would have
// at once. Any other failure counts at once. Times are in milliseconds.
struct RetryPolicy {
  unsigned firstPause = 50;
  unsigned longestPause = 500;
  // All pauses of one operation together; 0 is a single try.
  unsigned patience = 0;
  // Waits `milliseconds` between two tries (tests count the tries here and
  // free the file instead of waiting).
  std::function<void(unsigned milliseconds)> wait;
};

// The installation's policy: 50 ms doubling to 500 ms, 3 seconds in all per
// operation, waiting with WaitKeepingWindowsPainted (win/MessagePump.h).
RetryPolicy PatientFileAccess();

// While it lives, the file layer's operations on this thread follow
// `policy` (outside any scope: a single try). Scopes nest; the innermost
// holds. The policy must outlive the scope.
class RetryScope {
 public:
  explicit RetryScope(const RetryPolicy& policy);
  ~RetryScope();
  RetryScope(const RetryScope&) = delete;
  RetryScope& operator=(const RetryScope&) = delete;

 private:
  friend bool TryWhileInUse(const std::function<bool()>& attempt, const std::wstring& path,
                            const std::wstring& otherPath);
  friend void NoteOwnFile(const std::wstring& path);
  bool IsOwnFile(const std::wstring& path) const;

  const RetryPolicy& policy_;
  RetryScope* outer_;
  std::vector<std::wstring> ownFiles_;
};

// For the file layer (win/FileIo). Runs `attempt`, a system call that
// returns false and leaves an error code on failure, until it succeeds or
// the current policy gives up; the last failure's code is left as the last
// error. `path` and `otherPath` name the files involved (empty: none).
bool TryWhileInUse(const std::function<bool()>& attempt, const std::wstring& path = {},
                   const std::wstring& otherPath = {});

// For the file layer: a file it has just written, created or renamed within
// the current scope. An access denied on it is taken for another program
// that opened it to read it (a scanner) and is tried again.
void NoteOwnFile(const std::wstring& path);

}  // namespace havenlicht::win
