/*
 * Collects a run's facts in memory and writes them, behind what earlier runs left, as one whole
 * log file. The constructor points the logging layer at the live RunLog; facts then pass through
 * Keep and are held back unmasked until the first write looks up the player's folders. Write stays
 * with the first place that accepted the file. The free functions trigger such a write or turn
 * results into facts.
 */
#include "app/RunLog.h"

#include <windows.h>

#include "base/GameFiles.h"
#include "base/Log.h"
#include "ui/Dpi.h"
#include "version.h"
#include "win/LogFile.h"
#include "win/LogText.h"
#include "win/PlayerFolders.h"
#include "win/SystemFacts.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Set for the life of the one RunLog: the sink and the writer carry no object and find it here.
RunLog* liveLog = nullptr;

// The local time now, with its distance from UTC.
LocalDateTime LocalNow() {
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  // Without a conversion UTC stands in for the local time, and the offset comes out as 0.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  FILETIME utcFile, localFile;
  SystemTimeToFileTime(&utc, &utcFile);
  SystemTimeToFileTime(&local, &localFile);
  auto ticks = [](const FILETIME& time) {
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  };
  // 100-ns ticks; the offset is a whole number of minutes.
  const long long offsetMinutes = (ticks(localFile) - ticks(utcFile)) / (10'000'000LL * 60);
  // For 14:30 local and 12:30 UTC, 72,000,000,000 ticks divided by 600,000,000 give 120 minutes;
  // west of UTC the offset is negative.
  return {local.wYear,
          local.wMonth,
          local.wDay,
          local.wHour,
          local.wMinute,
          local.wSecond,
          static_cast<int>(offsetMinutes)};
}

}  // namespace

// path_ is built from the member, as the parameter has been moved from; this relies on
// programFolder_ being declared first.
RunLog::RunLog(std::wstring programFolder)
    : programFolder_(std::move(programFolder)), path_(programFolder_ + win::Widen(kLogFileName)) {
  try {
    // Goes into run_ before the sink is set, so that the header stays ahead of every fact.
    run_ = LogLine(RunHeaderLine(HAVENLICHT_VERSION_TEXT, LocalNow()));
  } catch (...) {
  }
  liveLog = this;
  SetLogSink(&RunLog::Keep);
  SetLogWriter([] {
    if (liveLog) liveLog->Write(true);
  });
  LogFact("program folder: " + win::Utf8ForLog(programFolder_));
  win::LogSystemFacts();
  // In whole percent: 120 dpi gives 120 * 100 / 96 = 125.
  LogFact("display scale: " + std::to_string(SystemDpi() * 100 / 96) + " % (" + std::to_string(SystemDpi()) + " dpi)");
}

RunLog::~RunLog() {
  // The sink must outlast both calls: Write may log a fact of its own.
  LogFact("run ended");
  Write();
  SetLogWriter(nullptr);
  SetLogSink(nullptr);
  liveLog = nullptr;
}

void RunLog::Keep(std::string_view fact) {
  // Every line of every layer passes here, so none names the player's folders.
  if (!liveLog) return;
  if (liveLog->playerFolders_)
    liveLog->run_ += LogLine(MaskFolders(fact, *liveLog->playerFolders_));
  else
    liveLog->unmasked_.emplace_back(fact);
}

void RunLog::MaskKeptFacts() {
  if (playerFolders_) return;
  try {
    playerFolders_ = win::PlayerFolders();
  } catch (...) {
    // A failed lookup counts as done with an empty list: the kept facts still reach run_, and no
    // later write repeats it.
    playerFolders_.emplace();
  }
  for (const std::string& fact : unmasked_) run_ += LogLine(MaskFolders(fact, *playerFolders_));
  unmasked_.clear();
}

bool RunLog::WriteTo(const std::wstring& path, bool durable) noexcept {
  try {
    MaskKeptFacts();
    // Read only until a write has succeeded: afterwards the file holds this run too, and its lines
    // would be doubled.
    if (!placed_) earlier_ = win::ReadEarlierLog(path, kLogLimit);
    if (!win::ReplaceLog(path, ComposeLogFile(earlier_, run_), durable)) {
      // These lines belong to this path and must not follow the run to another.
      if (!placed_) earlier_.clear();
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

void RunLog::Write(bool durable) noexcept {
  if (placed_) {
    WriteTo(path_, durable);
    return;
  }
  try {
    // Until one write succeeds, each call tries the program's folder again before the temporary
    // one.
    const std::wstring beside = programFolder_ + win::Widen(kLogFileName);
    if (WriteTo(beside, durable)) {
      path_ = beside;
      placed_ = true;
      return;
    }
    const std::wstring temporary = win::TemporaryFolder();
    if (temporary.empty()) return;
    // Said in the log itself, so that a reader of it knows why it is there.
    LogFact("log not writable in the program's folder; written to the temporary folder instead");
    const std::wstring elsewhere = temporary + win::Widen(kLogFileName);
    path_ = elsewhere;
    placed_ = WriteTo(elsewhere, durable);
  } catch (...) {
  }
}

void WriteRunLog() noexcept {
  if (liveLog) liveLog->Write();
}

// Logs one fact naming the journal, whatever the outcome; it reaches the disk with the next Write.
void LogRecovery(const RecoveryReport& report) {
  const std::string journal = win::Utf8ForLog(report.journalPath);
  switch (report.outcome) {
    case RecoveryReport::Outcome::NoJournal:
      LogFact("no interrupted installation (no " + journal + ")");
      return;
    case RecoveryReport::Outcome::Undone:
      LogFact("recovery: the interrupted installation was undone, the game put back as before it: " + journal);
      return;
    case RecoveryReport::Outcome::Finished:
      LogFact(std::string("recovery: the interrupted installation was finished, the game lists the campaign; ") +
              (report.packageRemoved ? "its package files beside this program removed: "
                                     : "no package file of it beside this program: ") +
              journal);
      return;
    case RecoveryReport::Outcome::Unreadable:
      LogFact(
          "recovery refused: the journal cannot be read or names files outside the game and the package; "
          "nothing was changed: " +
          journal);
      return;
    case RecoveryReport::Outcome::Stuck:
      LogFact("recovery stuck: not everything could be put back; the journal stays: " + journal);
      return;
    case RecoveryReport::Outcome::Unconfirmed:
      LogFact(
          "recovery: the journal says every scene was in place, but the game does not list the campaign "
          "completely; the game's side was tidied, the package left as it is: " +
          journal);
      return;
    case RecoveryReport::Outcome::Busy:
      LogFact("recovery left alone: another installation holds the journal; nothing was changed: " + journal);
      return;
  }
}

void LogGameFileView(const GameFileView& files) {
  if (!Logging()) return;
  const std::string table = win::Utf8ForLog(files.writeFolder + win::Widen(kTextTableName));
  // forThisUserOnly is tested before the folders are compared, so that a run sent to the
  // VirtualStore for lack of write access is not logged as having found a copy there.
  if (files.storeFolder.empty())
    LogFact("text table changed in place (" + table + "): the game folder is not under a folder Windows virtualizes");
  else if (files.forThisUserOnly)
    LogFact("text table changed in the VirtualStore (" + table +
            "), for this Windows user only: the game folder is protected and this program may not write it");
  else if (files.writeFolder == files.storeFolder)
    LogFact("text table changed in the VirtualStore (" + table + "): the game already reads a VirtualStore copy");
  else
    LogFact("text table changed in place (" + table +
            "): the game folder lies in a protected folder, but this program may write it and no VirtualStore copy "
            "exists");
}

}  // namespace havenlicht
