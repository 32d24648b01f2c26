#include "install/InstallJournal.h"

#include <windows.h>

#include "app/core/AppError.h"
#include "win/FileEvents.h"
#include "win/FileIo.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kTemporarySuffix[] = ".neu";
constexpr char kBackupSuffix[] = ".havenlicht-alt";
constexpr DWORD kDiskFull = 101;

std::string Utf8From(const std::string& programText) {
  const std::wstring wide = win::Widen(programText);
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

void ClearReadOnly(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Each step is done, or found already done; false when the system refused it.
bool Carry(const RecoveryStep& step) {
  const std::wstring path = WideFromUtf8(step.path);
  if (step.kind == RecoveryStep::Kind::PutBack) {
    const std::wstring from = WideFromUtf8(step.from);
    if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES) return Gone(GetLastError());
    win::NoteFileOperation(win::FileOperation::MoveTo, win::Narrow(path));
    // What stands there is the run's file; a copy of a read-only sample is
    // read-only too, and a rename does not replace a read-only file.
    ClearReadOnly(path);
    return MoveFileExW(from.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && Gone(GetLastError())) return true;
  win::NoteFileOperation(win::FileOperation::Delete, win::Narrow(path));
  if (!step.packageFile) ClearReadOnly(path);
  return DeleteFileW(path.c_str()) != FALSE || Gone(GetLastError());
}

bool CarryAll(const std::vector<RecoveryStep>& steps) {
  bool all = true;
  for (const auto& step : steps) all = Carry(step) && all;
  return all;
}

bool RemoveFile(const std::string& path) {
  win::NoteFileOperation(win::FileOperation::Delete, path);
  const std::wstring wide = win::Widen(path);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide.c_str()) != FALSE || Gone(GetLastError());
}

bool Exists(const std::string& path) { return GetFileAttributesW(win::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// The journal last: while it is there, the next start finds the work
// unfinished and does it again.
bool RemoveJournal(const std::string& journalPath) {
  const bool temporary = !Exists(journalPath + kTemporarySuffix) || RemoveFile(journalPath + kTemporarySuffix);
  return RemoveFile(journalPath) && temporary;
}

}  // namespace

std::string JournalPathIn(const std::string& gameFolder) { return gameFolder + kJournalFileName; }

std::string BackupPathFor(const std::string& path) { return path + kBackupSuffix; }

InstallJournal::InstallJournal(std::string gameFolder, const std::string& packageFolder)
    : gameFolder_(std::move(gameFolder)) {
  journal_.packageFolder = Utf8From(packageFolder);
}

std::string InstallJournal::Expect(JournalRole role, const std::string& path) {
  const std::string backup = win::IsFile(path) ? BackupPathFor(path) : std::string();
  journal_.entries.push_back({role, Utf8From(path), Utf8From(backup)});
  return backup;
}

void InstallJournal::ExpectTemporary(const std::string& path) {
  journal_.entries.push_back({JournalRole::Working, Utf8From(path), {}});
}

void InstallJournal::ExpectPackageFile(const std::string& path) {
  journal_.entries.push_back({JournalRole::Package, Utf8From(path), {}});
}

void InstallJournal::Write(JournalStage stage) {
  journal_.stage = stage;
  const std::string bytes = EncodeJournal(journal_);
  const std::string target = JournalPathIn(gameFolder_);
  const std::string temporary = target + kTemporarySuffix;
  const std::wstring wideTemporary = win::Widen(temporary);
  try {
    win::NoteFileOperation(win::FileOperation::Write, temporary);
    win::FileHandle file(
        CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!file.Valid()) throw InOutError(GetLastError());
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
      throw InOutError(GetLastError());
    if (written != bytes.size()) throw InOutError(kDiskFull);
    if (!FlushFileBuffers(file.Get())) throw InOutError(GetLastError());
    if (!file.Close()) throw InOutError(GetLastError());
    win::NoteFileOperation(win::FileOperation::MoveTo, target);
    // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
    if (!MoveFileExW(wideTemporary.c_str(), win::Widen(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      throw InOutError(GetLastError());
  } catch (...) {
    DeleteFileW(wideTemporary.c_str());
    throw;
  }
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

RecoveryReport RecoverInterruptedInstallation(const std::string& gameFolder) noexcept {
  RecoveryReport report;
  report.journalPath = JournalPathIn(gameFolder);
  try {
    if (!win::IsFile(report.journalPath)) {
      // A first journal that was cut off before it was moved into place:
      // the run had not changed anything yet.
      if (Exists(report.journalPath + kTemporarySuffix)) RemoveFile(report.journalPath + kTemporarySuffix);
      return report;
    }
    const DecodedJournal decoded = DecodeJournal(win::ReadWholeFile(report.journalPath, win::Sharing::Read));
    if (decoded.reading != JournalReading::Read) {
      report.outcome = RecoveryReport::Outcome::Unreadable;
      return report;
    }
    report.packageFolder = win::Narrow(WideFromUtf8(decoded.journal.packageFolder));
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
