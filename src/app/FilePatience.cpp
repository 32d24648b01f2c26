/*
 * Bundles the pause lengths, the waiting function and the log callback into the fs::Patience that
 * file operations take.
 */
#include "app/FilePatience.h"

#include "base/Log.h"
#include "win/LogText.h"
#include "win/MessagePump.h"

namespace havenlicht {

namespace {

constexpr unsigned kFirstPause = 50;
constexpr unsigned kLongestPause = 500;
constexpr unsigned kPatience = 3000;

void LogPause(const fs::HeldFileWait& wait) {
  // The text is built only when a log is being kept.
  if (Logging()) LogFact(win::HeldFileWaitText(wait.path, wait.code, wait.pauseMs, wait.waitedMs));
}

}  // namespace

fs::Patience PatientFileAccess() {
  return {kFirstPause, kLongestPause, kPatience, &win::WaitKeepingWindowsPainted, &LogPause};
}

}  // namespace havenlicht
