#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/LogPrivacy.h"
#include "game/GameFileView.h"
#include "install/InstallJournal.h"

namespace havenlicht {

// The record of one run in Havenlicht.log (base/Log.h). While a RunLog
// lives, every fact any layer logs is kept in memory; the run goes to the
// disk whole at each Write, replacing the copy the same run wrote before:
// after the start (the game check, a recovery, the package check) once the
// main window is painted, before and after an installation, and when the
// run ends. A run cut off by a crash so keeps what it had reached at its
// last write.
//
// The user's profile folder and temporary folder (and under Wine the Linux
// home folder) are written as %USERPROFILE%, %TEMP% and %HOME% in every
// line (win/PlayerFolders.h): a player sends the log to a third party.
//
// The log lies in the program's folder; where that cannot be written (a CD,
// a protected folder) in the user's temporary folder. Nothing about logging
// ever fails the run.
class RunLog {
 public:
  // Opens the run's record: its header (version, local start time), the
  // system's facts and the display scale. One RunLog at a time.
  explicit RunLog(std::wstring programFolder);
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  // Writes the run a last time; facts are dropped again afterwards.
  ~RunLog();

  // `durable`: flushed to the disk (before a box that reports a failure);
  // else written without a wait, as at the start.
  void Write(bool durable = false) noexcept;
  // The log's full path: where the last write went, or before any write,
  // where the first goes.
  const std::wstring& Path() const { return path_; }

 private:
  static void Keep(std::string_view fact);
  // The player's folders are looked up at the first write, not on the way
  // to the first window: the facts kept until then are masked there.
  void MaskKeptFacts();
  bool WriteTo(const std::wstring& path, bool durable) noexcept;

  std::wstring programFolder_;
  std::wstring path_;
  bool placed_ = false;
  std::string earlier_;                // the log as earlier runs left it, read at the first write
  std::string run_;                    // this run's lines, header first, masked
  std::vector<std::string> unmasked_;  // facts kept before the player's folders were known
  std::optional<std::vector<FolderAlias>> playerFolders_;
};

// Writes the live RunLog now, if there is one.
void WriteRunLog() noexcept;

// Records what a recovery at start found and did (the journal's own
// contents are recorded as it is read).
void LogRecovery(const RecoveryReport& report);

// Records where the game reads its table and where a run writes, and why.
void LogGameFileView(const GameFileView& files);

}  // namespace havenlicht
