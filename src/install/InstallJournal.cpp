#include "install/InstallJournal.h"

#include <windows.h>

#include <optional>

#include "base/Error.h"
#include "base/Log.h"
#include "install/core/JournalBounds.h"
#include "install/core/JournalFacts.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/FullPath.h"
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

std::wstring JournalTemporaryPath(const std::wstring& journalPath) {
  return journalPath + win::Widen(kJournalTemporarySuffix);
}

// Removes a file when it is there; true when it is gone afterwards.
bool Remove(const std::wstring& path, bool packageFile) {
  if (!win::IsFile(path)) return true;
  // A read-only package file stays, as at the end of a run; the run's own
  // files are removed whatever their attribute (a copy of a read-only sample
  // is read-only too).
  const bool removed = packageFile ? win::DeleteFileIfPresent(path) : win::DeleteWorkingFile(path);
  return removed || !win::IsFile(path);
}

// Each step is done, or found already done; false when the system refused it.
bool Carry(const RecoveryStep& step) {
  const std::optional<std::wstring> path = win::PathFromUtf8(step.path);
  if (!path) return false;
  if (step.kind == RecoveryStep::Kind::Remove) return Remove(*path, step.packageFile);
  const std::optional<std::wstring> from = win::PathFromUtf8(step.from);
  if (!from) return false;
  // No backup: it was never made, or it is back in place already.
  if (!win::IsFile(*from)) return true;
  try {
    win::RenameFile(*from, *path);
    return true;
  } catch (const InOutError&) {
    return false;
  }
}

// The full form of a UTF-8 path, as the system resolves it.
std::optional<std::string> FullPathUtf8(const std::string& path) {
  const std::optional<std::wstring> wide = win::PathFromUtf8(path);
  if (!wide) return std::nullopt;
  const std::optional<std::wstring> full = win::FullPathName(*wide);
  if (!full) return std::nullopt;
  return win::PathToUtf8(*full);
}

// Whether every path of the journal is one that a run of this program writes
// beside the journal in `folder` (JournalBounds.h).
bool WithinBounds(const Journal& journal, const std::wstring& folder) {
  const std::optional<std::wstring> fullWide = win::FullPathName(folder);
  const std::optional<std::string> full = fullWide ? win::PathToUtf8(*fullWide) : std::nullopt;
  if (!full) return false;
  const std::string journalFolder = full->empty() || full->back() == '\\' ? *full : *full + '\\';
  return IsJournalWithinBounds(journal, journalFolder, FullPathUtf8);
}

bool CarryAll(const std::vector<RecoveryStep>& steps) {
  bool all = true;
  for (const auto& step : steps) all = Carry(step) && all;
  return all;
}

// The journal last: while it is there, the next start finds the work
// unfinished and does it again.
bool RemoveJournal(const std::wstring& journalPath) {
  const bool temporary = Remove(JournalTemporaryPath(journalPath), false);
  return Remove(journalPath, false) && temporary;
}

}  // namespace

std::wstring JournalPathIn(const std::wstring& gameFolder) { return gameFolder + win::Widen(kJournalFileName); }

std::wstring BackupPathFor(const std::wstring& path) { return path + win::Widen(kBackupSuffix); }

InstallJournal::InstallJournal(std::wstring gameFolder, const std::wstring& packageFolder)
    : gameFolder_(std::move(gameFolder)) {
  Utf8Path(gameFolder_);
  journal_.packageFolder = Utf8Path(packageFolder);
}

std::wstring InstallJournal::Expect(JournalRole role, const std::wstring& path) {
  const std::wstring backup = win::IsFile(path) ? BackupPathFor(path) : std::wstring();
  journal_.entries.push_back({role, Utf8Path(path), Utf8Path(backup)});
  return backup;
}

void InstallJournal::ExpectTemporary(const std::wstring& path) {
  journal_.entries.push_back({JournalRole::Working, Utf8Path(path), {}});
}

void InstallJournal::ExpectPackageFile(const std::wstring& path) {
  journal_.entries.push_back({JournalRole::Package, Utf8Path(path), {}});
}

void InstallJournal::Write(JournalStage stage) {
  journal_.stage = stage;
  // A journal that the next start would refuse to carry out is never
  // written: the run stops before it changes anything.
  if (!WithinBounds(journal_, gameFolder_)) throw InOutError(ERROR_INVALID_NAME);
  const std::string bytes = EncodeJournal(journal_);
  if (bytes.size() > kLargestJournalSize) throw InOutError(ERROR_FILENAME_EXCED_RANGE);
  const std::wstring target = JournalPathIn(gameFolder_);
  // A rename with write-through after the flush: the journal on disk is the
  // previous whole one until the new one is whole.
  win::ReplaceFileContents(target, bytes, {JournalTemporaryPath(target), true});
}

bool InstallJournal::Undo() noexcept {
  Journal undo = journal_;
  undo.stage = JournalStage::Changing;
  if (!CarryAll(PlanRecovery(undo))) return false;
  return RemoveJournal(JournalPathIn(gameFolder_));
}

void InstallJournal::Finish() noexcept {
  Journal finish = journal_;
  finish.stage = JournalStage::InPlace;
  CarryAll(PlanRecovery(finish));
  RemoveJournal(JournalPathIn(gameFolder_));
}

RecoveryReport RecoverInterruptedInstallation(const std::wstring& gameFolder, const win::RetryPolicy& retry) noexcept {
  const win::RetryScope patience(retry);
  const win::FolderPathMemo folderPlaces;
  RecoveryReport report;
  report.journalPath = JournalPathIn(gameFolder);
  try {
    if (!win::IsFile(report.journalPath)) {
      // A first journal that was cut off before it was moved into place:
      // the run had not changed anything yet.
      Remove(JournalTemporaryPath(report.journalPath), false);
      return report;
    }
    // A file larger than any journal is not read into memory at all.
    const std::uint64_t size = win::FileSizeOrZero(report.journalPath);
    const DecodedJournal decoded =
        size > kLargestJournalSize
            ? DecodedJournal{}
            : DecodeJournal(
                  win::ReadFileRange(report.journalPath, 0, static_cast<std::size_t>(size) + 1, win::Sharing::Read));
    const std::optional<std::wstring> packageFolder =
        decoded.reading == JournalReading::Read ? win::PathFromUtf8(decoded.journal.packageFolder) : std::nullopt;
    // A journal that names anything but the files of a run is damaged:
    // nothing of it is carried out.
    if (!packageFolder || !WithinBounds(decoded.journal, gameFolder)) {
      report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    // The folders the steps act in, held while they run; a link there (or on
    // the way to them) leaves the journal as it is, like a damaged one.
    win::HeldFolder held, scenes;
    try {
      held = win::HeldFolder::HoldIfPresent(gameFolder);
      scenes = win::HeldFolder::HoldIfPresent(gameFolder + win::Widen(kScenesFolderName) + L"\\");
    } catch (const InOutError&) {
      report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    report.packageFolder = *packageFolder;
    for (const std::string& fact : DescribeJournal(decoded.journal)) LogFact(fact);
    const bool allDone = CarryAll(PlanRecovery(decoded.journal));
    if (decoded.journal.stage == JournalStage::InPlace) {
      // As at the end of a run: a package file that cannot be deleted stays.
      RemoveJournal(report.journalPath);
      report.outcome = RecoveryReport::Outcome::Finished;
      return report;
    }
    report.outcome =
        allDone && RemoveJournal(report.journalPath) ? RecoveryReport::Outcome::Undone : RecoveryReport::Outcome::Stuck;
  } catch (...) {
    report.outcome = RecoveryReport::Outcome::Unreadable;
  }
  return report;
}

}  // namespace havenlicht
