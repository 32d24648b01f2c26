#pragma once
#include <functional>
#include <string>

namespace havenlicht::win {

// How the file layer meets a file that another program holds for a moment:
// a virus scanner reading each new or changed file, a backup, sync or
// indexing service, Explorer reading icons. An operation that fails because
// the file is in use (a sharing or lock violation, or access denied on a
// file written or renamed within the same FileSession) is tried again after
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

class FileSession;
class HeldFolder;

// For the file layer (win/FileIo). Runs `attempt`, a system call that
// returns false and leaves an error code on failure, until it succeeds or
// the session's policy gives up; the last failure's code is left as the
// last error. `name` and `otherName` name the files in `folder` that the
// attempt touches (empty: none); an access denied on one of them is tried
// again when the session wrote it or another program demonstrably holds it.
bool TryWhileInUse(const FileSession& session, const std::function<bool()>& attempt, const HeldFolder* folder = nullptr,
                   const std::wstring& name = {}, const std::wstring& otherName = {});

}  // namespace havenlicht::win
