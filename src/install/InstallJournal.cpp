#include "install/InstallJournal.h"

#include <windows.h>

#include <optional>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/ByPath.h"
#include "install/core/JournalBounds.h"
#include "install/core/JournalFacts.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The journal holds paths as UTF-8; a path that is no well-formed UTF-16
// (an unpaired surrogate, which Windows allows in names) could not come
// back the same, so the run refuses it before it changes anything.
std::string Utf8Path(const std::wstring& path) {
  std::optional<std::string> utf8 = win::PathToUtf8(path);
  if (!utf8) throw InOutError(ERROR_NO_UNICODE_TRANSLATION);
  return std::move(*utf8);
}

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

// Removes a file when it is there; true when it is gone afterwards. A
// read-only package file stays, as at the end of a run; the run's own files
// are removed whatever their attribute (a copy of a read-only sample is
// read-only too).
bool Remove(const fs::Folder& folder, const std::wstring& name, bool packageFile) {
  try {
    folder.Remove(name, packageFile ? fs::ReadOnly::Keep : fs::ReadOnly::Clear);
    return true;
  } catch (const fs::FileError& failure) {
    LogFact("not removed: " + win::DescribeFailure(failure));
    return false;
  }
}

// Each step is done, or found already done; false when the system refused it.
bool Carry(const JournalFolders& folders, const RecoveryStep& step) {
  const std::optional<Place> place = Locate(folders, step.path, step.packageFile);
  // Not held: nothing there is acted on.
  if (!place) return win::PathFromUtf8(step.path).has_value();
  if (step.kind == RecoveryStep::Kind::Remove) return Remove(*place->folder, place->name, step.packageFile);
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

bool CarryAll(const JournalFolders& folders, const std::vector<RecoveryStep>& steps) {
  bool all = true;
  for (const auto& step : steps) all = Carry(folders, step) && all;
  return all;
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

// The journal last: while it is there, the next start finds the work
// unfinished and does it again.
bool RemoveJournal(const fs::Folder& game) {
  const bool temporary = Remove(game, JournalTemporaryName(), false);
  return Remove(game, JournalName(), false) && temporary;
}

// Whether the folder at `path` is `held` itself, told by its file ID.
bool IsSameFolder(const std::wstring& path, const fs::Folder& held) {
  const std::optional<fs::FolderIdentity> identity = fs::IdentifyFolder(path);
  return identity && identity->volume == held.Id().volume &&
         ((static_cast<std::uint64_t>(identity->indexHigh) << 32) | identity->indexLow) == held.Id().index;
}

}  // namespace

std::wstring JournalPathIn(const std::wstring& gameFolder) { return gameFolder + JournalName(); }

std::wstring BackupNameFor(const std::wstring& name) { return name + win::Widen(kBackupSuffix); }

InstallJournal::InstallJournal(const JournalFolders& folders) : folders_(folders) {
  Utf8Path(folders.game.Path());
  if (folders.package) journal_.packageFolder = Utf8Path(folders.package->Path());
}

std::wstring InstallJournal::Expect(JournalRole role, const fs::Folder& folder, const std::wstring& name) {
  const std::wstring backup = folder.Has(name) ? BackupNameFor(name) : std::wstring();
  journal_.entries.push_back(
      {role, Utf8Path(folder.Path() + name), backup.empty() ? std::string() : Utf8Path(folder.Path() + backup)});
  return backup;
}

void InstallJournal::ExpectInMissingScenes(const std::wstring& name) {
  journal_.entries.push_back(
      {JournalRole::Installed, Utf8Path(folders_.game.Path() + ScenesFolderName() + L'\\' + name), {}});
}

void InstallJournal::ExpectTemporary(const std::wstring& name) {
  journal_.entries.push_back({JournalRole::Working, Utf8Path(folders_.game.Path() + name), {}});
}

void InstallJournal::ExpectPackageFile(const std::wstring& name) {
  journal_.entries.push_back({JournalRole::Package, Utf8Path(folders_.package->Path() + name), {}});
}

void InstallJournal::Write(JournalStage stage) {
  journal_.stage = stage;
  // A journal that the next start would refuse to carry out is never
  // written: the run stops before it changes anything.
  if (!WithinBounds(journal_, folders_.game.Path())) throw InOutError(ERROR_INVALID_NAME);
  const std::string bytes = EncodeJournal(journal_);
  if (bytes.size() > kLargestJournalSize) throw InOutError(ERROR_FILENAME_EXCED_RANGE);
  // A rename with write-through after the flush: the journal on disk is the
  // previous whole one until the new one is whole.
  folders_.game.Replace(JournalName(), bytes, {JournalTemporaryName(), true});
}

bool InstallJournal::Undo() noexcept {
  try {
    Journal undo = journal_;
    undo.stage = JournalStage::Changing;
    if (!CarryAll(folders_, PlanRecovery(undo))) return false;
    return RemoveJournal(folders_.game);
  } catch (...) {
    return false;
  }
}

void InstallJournal::Finish() noexcept {
  try {
    Journal finish = journal_;
    finish.stage = JournalStage::InPlace;
    CarryAll(folders_, PlanRecovery(finish));
    RemoveJournal(folders_.game);
  } catch (...) {
  }
}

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
    if (!journalThere) {
      // A first journal that was cut off before it was moved into place:
      // the run had not changed anything yet.
      Remove(*game, JournalTemporaryName(), false);
      return report;
    }
    // A file larger than any journal is not read into memory at all.
    const std::uint64_t size = game->SizeOf(JournalName()).value_or(0);
    const DecodedJournal decoded =
        size > kLargestJournalSize
            ? DecodedJournal{}
            : DecodeJournal(
                  game->OpenRead(JournalName(), fs::Sharing::Read).ReadAt(0, static_cast<std::size_t>(size) + 1));
    const std::optional<std::wstring> packageFolder =
        decoded.reading == JournalReading::Read ? win::PathFromUtf8(decoded.journal.packageFolder) : std::nullopt;
    // A journal that names anything but the files of a run is damaged:
    // nothing of it is carried out.
    if (!packageFolder || !WithinBounds(decoded.journal, gameFolder)) {
      report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    // The package's files are acted on only where they lie beside this
    // program: a journal names its package folder as any text, and another
    // folder's files are not this program's to remove.
    const fs::Folder* package = nullptr;
    try {
      const fs::Folder* program = programFolder.empty() ? nullptr : session.HoldIfPresent(programFolder);
      if (program && IsSameFolder(*packageFolder, *program)) package = program;
    } catch (const fs::FileError&) {
    }
    report.packageFolder = *packageFolder;
    report.packageBesideProgram = package != nullptr;
    for (const std::string& fact : DescribeJournal(decoded.journal)) LogFact(fact);
    if (!package) LogFact("the journal's package folder is not this program's folder: its files are left alone");
    const JournalFolders folders{*game, scenes, package};
    const bool allDone = CarryAll(folders, PlanRecovery(decoded.journal));
    if (decoded.journal.stage == JournalStage::InPlace) {
      // As at the end of a run: a package file that cannot be deleted stays.
      RemoveJournal(*game);
      report.outcome = RecoveryReport::Outcome::Finished;
      return report;
    }
    report.outcome = allDone && RemoveJournal(*game) ? RecoveryReport::Outcome::Undone : RecoveryReport::Outcome::Stuck;
  } catch (...) {
    report.outcome = RecoveryReport::Outcome::Unreadable;
  }
  return report;
}

}  // namespace havenlicht
