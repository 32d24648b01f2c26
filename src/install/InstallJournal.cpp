#include "install/InstallJournal.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/ByPath.h"
#include "fs/FileEvents.h"
#include "install/core/JournalBounds.h"
#include "install/core/JournalFacts.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::wstring JournalName() { return win::Widen(kJournalFileName); }
std::wstring JournalTemporaryName() { return JournalName() + win::Widen(kJournalTemporarySuffix); }

std::wstring ScenesFolderName() { return win::Widen(kScenesFolderName); }

// The held folder and name of a journal path. The bounds (JournalBounds.h)
// let only these through: a name in the journal's folder, a name in its
// scene folder, a name in the package folder. nullopt for a file whose
// folder is not held: it is not there to act on (a missing scene folder),
// or it is not to be touched (another program's package).
struct Place {
  const fs::Folder* folder;
  std::wstring name;
};
std::optional<Place> Locate(const JournalFolders& folders, const std::string& utf8Path, bool packageFile) {
  const std::optional<std::wstring> path = win::PathFromUtf8(utf8Path);
  const std::optional<std::wstring> full = path ? fs::FullPathName(*path) : std::nullopt;
  if (!full) return std::nullopt;
  const std::wstring folder = FolderOfPath(*full);
  const std::wstring name = full->substr(folder.size());
  if (packageFile) return folders.package ? std::optional<Place>(Place{folders.package, name}) : std::nullopt;
  const std::optional<std::wstring> gameFull = fs::FullPathName(folders.game.Path());
  if (!gameFull) return std::nullopt;
  if (fs::SamePath(folder, *gameFull)) return Place{&folders.game, name};
  if (fs::SamePath(folder, *gameFull + ScenesFolderName() + L'\\') && folders.scenes)
    return Place{folders.scenes, name};
  return std::nullopt;
}

// Removes a file when it is there; true when it is gone afterwards. The
// run's own files are removed whatever their attribute (a copy of a
// read-only sample is read-only too).
bool Remove(const fs::Folder& folder, const std::wstring& name) {
  try {
    folder.Remove(name, fs::ReadOnly::Clear);
    return true;
  } catch (const fs::FileError& failure) {
    LogFact("not removed: " + win::DescribeFailure(failure));
    return false;
  }
}

// A package file goes only while it is the file the run recorded, and a
// read-only one stays, as at the end of a run. Whatever stays is no failure
// of the recovery: true unless the system refused a removal.
bool RemovePackageFile(const fs::Folder& folder, const std::wstring& name, const std::optional<FileMark>& identity,
                       bool& removed) {
  if (!identity) {
    LogFact("package file left: the journal does not say which file it was: " + win::Utf8ForLog(folder.Path() + name));
    return true;
  }
  try {
    const fs::EntryFacts expected{{identity->volume, identity->index}, identity->size};
    switch (folder.RemoveIfSame(name, fs::ReadOnly::Keep, expected)) {
      case fs::Removal::Removed:
        removed = true;
        return true;
      case fs::Removal::Absent:
        return true;
      case fs::Removal::Other:
        LogFact("package file left: not the file the run recorded: " + win::Utf8ForLog(folder.Path() + name));
        return true;
    }
  } catch (const fs::FileError& failure) {
    LogFact("not removed: " + win::DescribeFailure(failure));
  }
  return true;
}

// Each step is done, or found already done; false when the system refused
// it. `packageRemoved` is set when a package file was removed.
bool Carry(const JournalFolders& folders, const RecoveryStep& step, bool& packageRemoved) {
  const std::optional<Place> place = Locate(folders, step.path, step.packageFile);
  // Not held: nothing there is acted on.
  if (!place) return win::PathFromUtf8(step.path).has_value();
  if (step.kind == RecoveryStep::Kind::Remove)
    return step.packageFile ? RemovePackageFile(*place->folder, place->name, step.identity, packageRemoved)
                            : Remove(*place->folder, place->name);
  const std::optional<Place> from = Locate(folders, step.from, false);
  if (!from || from->folder != place->folder) return false;
  // No backup: it was never made, or it is back in place already.
  if (!from->folder->Has(from->name)) return true;
  try {
    place->folder->Rename(from->name, place->name);
    return true;
  } catch (const fs::FileError& failure) {
    LogFact("not put back: " + win::DescribeFailure(failure));
    return false;
  }
}

bool CarryAll(const JournalFolders& folders, const std::vector<RecoveryStep>& steps, bool* packageRemoved = nullptr) {
  bool all = true;
  bool removed = false;
  for (const auto& step : steps) all = Carry(folders, step, removed) && all;
  if (packageRemoved) *packageRemoved = removed;
  return all;
}

// Whether the game lists the campaign the journal's run installed: its
// table holds the run's five lines in its campaign list, and every scene
// the journal names is in the scene folder with the size it has once in
// place. A journal of the first version says neither: it confirms nothing.
bool CampaignInTheGame(const Journal& journal, const JournalFolders& folders) {
  if (journal.sceneLines.size() != kMaxScenes) {
    LogFact("the journal does not say what the game lists once the run is done");
    return false;
  }
  std::array<std::string, kMaxScenes> lines;
  std::copy(journal.sceneLines.begin(), journal.sceneLines.end(), lines.begin());
  bool tableListsIt = false;
  for (const JournalEntry& entry : journal.entries) {
    if (entry.role != JournalRole::Installed) continue;
    const std::optional<Place> place = Locate(folders, entry.path, false);
    if (!place) {
      LogFact("not in the game: " + entry.path);
      return false;
    }
    if (place->folder == &folders.game) {
      if (!fs::SamePath(place->name, win::Widen(kTextTableName))) continue;
      try {
        tableListsIt = ListsCampaign(TranscodeTable(ReadTableFile(folders.game, place->name)), lines);
      } catch (const fs::FileError& failure) {
        LogFact("the game's table cannot be read: " + win::DescribeFailure(failure));
      }
      if (!tableListsIt) {
        LogFact("the game's table does not list the campaign: " + entry.path);
        return false;
      }
      continue;
    }
    const std::optional<fs::EntryFacts> scene = place->folder->Identify(place->name);
    if (!entry.size || !scene || scene->size != *entry.size) {
      LogFact("a scene is not in the game as the run left it: " + entry.path +
              (scene ? " (" + std::to_string(scene->size) + " bytes)" : " (missing)"));
      return false;
    }
  }
  if (!tableListsIt) LogFact("the journal names no table of the game");
  return tableListsIt;
}

// The full form of a UTF-8 path, as the system resolves it.
std::optional<std::string> FullPathUtf8(const std::string& path) {
  const std::optional<std::wstring> wide = win::PathFromUtf8(path);
  if (!wide) return std::nullopt;
  const std::optional<std::wstring> full = fs::FullPathName(*wide);
  if (!full) return std::nullopt;
  return win::PathToUtf8(*full);
}

// Whether every path of the journal is one that a run of this program writes
// beside the journal in `folder` (JournalBounds.h).
bool WithinBounds(const Journal& journal, const std::wstring& folder) {
  const std::optional<std::wstring> fullWide = fs::FullPathName(folder);
  const std::optional<std::string> full = fullWide ? win::PathToUtf8(*fullWide) : std::nullopt;
  if (!full) return false;
  const std::string journalFolder = full->empty() || full->back() == '\\' ? *full : *full + '\\';
  return IsJournalWithinBounds(journal, journalFolder, FullPathUtf8);
}

}  // namespace

std::wstring JournalPathIn(const std::wstring& gameFolder) { return gameFolder + JournalName(); }

std::wstring BackupNameFor(const std::wstring& name) { return name + win::Widen(kBackupSuffix); }

InstallJournal::InstallJournal(const JournalFolders& folders, Journal planned)
    : folders_(folders), journal_(std::move(planned)) {}

InstallJournal::~InstallJournal() {
  if (file_ && !written_) Remove();
}

void InstallJournal::Claim() {
  try {
    // Hidden, as a file of the program's own beside the game's.
    file_.emplace(folders_.game.CreateNew(JournalName(), fs::Sharing::Read, true));
  } catch (const fs::FileError& failure) {
    if (failure.Code() == ERROR_FILE_EXISTS) throw Error(ErrorKind::PendingJournal, failure.Path());
    throw;
  }
}

void InstallJournal::Write(JournalStage stage) {
  if (!written_) {
    journal_.stage = JournalStage::Changing;
    // A journal that the next start would refuse to carry out is never
    // written: the run stops before it changes anything.
    if (!WithinBounds(journal_, folders_.game.Path())) throw InOutError(ERROR_INVALID_NAME);
    const std::string bytes = EncodeJournal(journal_);
    if (bytes.size() > kLargestJournalSize) throw InOutError(ERROR_FILENAME_EXCED_RANGE);
    file_->Write(bytes);
    written_ = true;
  }
  if (stage != journal_.stage) {
    fs::NoteFileOperation(fs::FileOperation::Write, file_->Path());
    file_->Write(EncodeStageRecord(stage));
    journal_.stage = stage;
  }
  file_->Flush();
}

bool InstallJournal::Remove() noexcept {
  try {
    file_->Delete();
    file_.reset();
    return true;
  } catch (const std::exception& failure) {
    LogFact("journal not removed: " + win::DescribeFailure(failure));
    file_.reset();
    return false;
  }
}

bool InstallJournal::Undo() noexcept {
  try {
    Journal undo = journal_;
    undo.stage = JournalStage::Changing;
    if (!CarryAll(folders_, PlanRecovery(undo))) {
      file_.reset();
      return false;
    }
    return Remove();
  } catch (...) {
    file_.reset();
    return false;
  }
}

void InstallJournal::Finish() noexcept {
  try {
    Journal finish = journal_;
    finish.stage = JournalStage::InPlace;
    CarryAll(folders_, PlanRecovery(finish));
    Remove();
  } catch (...) {
    file_.reset();
  }
}

namespace {

bool IsHeld(unsigned long code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

// The recovery of the journal held open: carried out, or left as it is.
void Recover(fs::File& journalFile, const Journal& journal, const JournalFolders& folders, RecoveryReport& report) {
  const std::vector<RecoveryStep> steps = PlanRecovery(journal);
  if (journal.stage == JournalStage::Changing) {
    if (!CarryAll(folders, steps)) {
      report.outcome = RecoveryReport::Outcome::Stuck;
      return;
    }
    journalFile.Delete();
    report.outcome = RecoveryReport::Outcome::Undone;
    return;
  }
  // Finished only once the game is seen to list the campaign; else only the
  // game's side is tidied, and the package is left as it is.
  const bool confirmed = CampaignInTheGame(journal, folders);
  std::vector<RecoveryStep> finish;
  for (const RecoveryStep& step : steps)
    if (confirmed || !step.packageFile) finish.push_back(step);
  // As at the end of a run: a file that cannot be deleted stays.
  CarryAll(folders, finish, &report.packageRemoved);
  journalFile.Delete();
  report.outcome = confirmed ? RecoveryReport::Outcome::Finished : RecoveryReport::Outcome::Unconfirmed;
}

}  // namespace

RecoveryReport RecoverInterruptedInstallation(const std::wstring& gameFolder, const std::wstring& programFolder,
                                              const fs::Patience& patience) noexcept {
  RecoveryReport report;
  report.journalPath = JournalPathIn(gameFolder);
  try {
    fs::Session session(patience);
    const bool journalThere = fs::IsFileAt(report.journalPath);
    if (!journalThere && !fs::IsFileAt(report.journalPath + win::Widen(kJournalTemporarySuffix))) return report;
    // The folders the steps act in, held while they run; a link inside the
    // game folder leaves the journal as it is, like a damaged one.
    const fs::Folder* game = nullptr;
    const fs::Folder* scenes = nullptr;
    try {
      game = session.HoldIfPresent(gameFolder);
      if (game) scenes = game->Sub(ScenesFolderName());
    } catch (const fs::FileError& failure) {
      LogFact("the journal's folders cannot be held: " + win::DescribeFailure(failure));
      if (journalThere) report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    if (!game) return report;
    // The earlier version's journal in the making, cut off before it was
    // moved into place: that run had not changed anything yet.
    if (game->Has(JournalTemporaryName())) Remove(*game, JournalTemporaryName());
    if (!journalThere) return report;
    // Held from here on as a run holds it: another start that finds it
    // held leaves it alone, and this one leaves alone a journal that a run
    // going on holds.
    std::optional<fs::File> journalFile;
    try {
      journalFile.emplace(game->OpenForChange(JournalName(), fs::Sharing::Read));
    } catch (const fs::FileError& failure) {
      LogFact("the journal is not recovered: " + win::DescribeFailure(failure));
      report.outcome = IsHeld(failure.Code()) ? RecoveryReport::Outcome::Busy : RecoveryReport::Outcome::Unreadable;
      if (report.outcome == RecoveryReport::Outcome::Busy)
        LogFact("another installation holds the journal: it is going on, and nothing is done about it");
      return report;
    }
    // A journal claimed by a run cut off before it wrote anything: that run
    // had not changed anything yet.
    const std::uint64_t size = journalFile->Size();
    if (size == 0) {
      LogFact("an empty journal, of a run cut off before it changed anything, removed");
      journalFile->Delete();
      return report;
    }
    // A file larger than any journal is not read into memory at all.
    const DecodedJournal decoded =
        size > kLargestJournalSize ? DecodedJournal{} : DecodeJournal(journalFile->ReadAll(kLargestJournalSize));
    const std::optional<std::wstring> packageFolder =
        decoded.reading == JournalReading::Read ? win::PathFromUtf8(decoded.journal.packageFolder) : std::nullopt;
    // A journal that names anything but the files of a run is damaged:
    // nothing of it is carried out.
    if (!packageFolder || !WithinBounds(decoded.journal, gameFolder)) {
      report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    report.packageFolder = *packageFolder;
    for (const std::string& fact : DescribeJournal(decoded.journal)) LogFact(fact);
    // The package's files are acted on only in the running program's own
    // folder, and only those the run recorded: a journal names its package
    // folder as any text, and no other folder's files are this program's.
    const fs::Folder* program = nullptr;
    try {
      program = programFolder.empty() ? nullptr : session.HoldIfPresent(programFolder);
    } catch (const fs::FileError& failure) {
      LogFact("the program's folder cannot be held: " + win::DescribeFailure(failure));
    }
    Recover(*journalFile, decoded.journal, {*game, scenes, program}, report);
  } catch (const std::exception& failure) {
    LogFact("the recovery stopped: " + win::DescribeFailure(failure));
    if (report.outcome == RecoveryReport::Outcome::NoJournal) report.outcome = RecoveryReport::Outcome::Unreadable;
  }
  return report;
}

}  // namespace havenlicht
