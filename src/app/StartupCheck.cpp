// The game check, with the intro window on the screen.
#include <windows.h>

#include <cstdint>

#include "app/Flow.h"
#include "base/GameFiles.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "install/InstallJournal.h"
#include "ui/IntroWindow.h"
#include "ui/WindowTexts.h"
#include "win/FileIo.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kExpectedGameVersion[] = "1, 0, 0, 5";

// Whether both files hold the same bytes, read as every read of the program
// (no link followed); false when either cannot be read. Only files of the
// table's size are compared.
bool HoldSameBytes(const std::wstring& one, const std::wstring& other) {
  constexpr std::uint64_t kLargestCompared = 1 << 20;
  const std::uint64_t size = win::FileSizeOrZero(one);
  if (size == 0 || size > kLargestCompared || win::FileSizeOrZero(other) != size) return false;
  try {
    return win::ReadWholeFile(one, win::Sharing::Read) == win::ReadWholeFile(other, win::Sharing::Read);
  } catch (const std::exception&) {
    return false;
  }
}

// Copies the table the game reads to "textcod.bak" where an installation
// writes: in a protected folder that is the user's VirtualStore, made where
// missing, as the copy of a virtualized program would land there. A backup
// that holds the table's bytes already is left as it is (most starts find
// the table as the last one left it), which spares a flushed copy. Failures
// are silent.
void BackUpTextTable(const GameFileView& files, VirtualizationProbe& probe) {
  try {
    if (files.writeFolder != files.gameFolder) win::CreateFolders(files.writeFolder);
  } catch (const std::exception&) {
    return;
  }
  const std::wstring table = files.GameReads(win::Widen(kTextTableName), probe);
  const std::wstring backup = files.WritePath(win::Widen(kTextTableBackupName));
  if (!HoldSameBytes(table, backup)) win::CopyFileReplacing(table, backup);
}

}  // namespace

void Flow::RunGameCheck() {
  intro_->BeginGameCheck();
  const std::wstring gameFolder = LocateGameFolder(FileFind);
  intro_->ShowGameCheckProgress();

  if (gameFolder.empty()) {
    win::ShowMessage(kGameNotFoundMessage, kCaptionError, win::MessageIcon::Error);
    return;
  }
  // An interrupted run left its journal where it wrote: in the game folder
  // or, for a game under a protected folder, in the user's VirtualStore.
  SystemVirtualization system;
  if (!SettleInterruptedInstallation(gameFolder)) return;
  const std::wstring storeFolder = VirtualStoreFolderOf(gameFolder, system);
  if (!storeFolder.empty() && !SettleInterruptedInstallation(storeFolder)) return;
  // The backup is of the table the game reads, kept where an installation
  // would write it; decided after the recovery, which may have taken back a
  // table. Whether the backup came about is not looked at.
  BackUpTextTable(ViewGameFolder(gameFolder, system), system);
  Dateinfo.SetFileName(gameFolder + win::Widen(kGameProgramName));
  const std::string gameVersion = Dateinfo.ProductVersion();
  gameFound_ = true;
  intro_->ShowGameFound();
  if (gameVersion != kExpectedGameVersion)
    win::ShowMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
}

bool Flow::SettleInterruptedInstallation(const std::wstring& folder) {
  const RecoveryReport report = RecoverInterruptedInstallation(folder, win::PatientFileAccess());
  switch (report.outcome) {
    case RecoveryReport::Outcome::NoJournal:
      return true;
    case RecoveryReport::Outcome::Undone:
      win::ShowMessage(kInstallationUndoneMessage, kCaptionNotice, win::MessageIcon::Information);
      return true;
    case RecoveryReport::Outcome::Finished:
      win::ShowMessage(kInstallationFinishedMessage, kCaptionNotice, win::MessageIcon::Information);
      // The package beside the program is gone, as after a completed run,
      // which ends the program too; another package goes on as usual.
      return CompareStringOrdinal(report.packageFolder.c_str(), -1, programFolder_.c_str(), -1, TRUE) != CSTR_EQUAL;
    case RecoveryReport::Outcome::Unreadable:
      win::ShowMessage(win::Widen(kUnreadableJournalBefore) + report.journalPath + win::Widen(kUnreadableJournalAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
    case RecoveryReport::Outcome::Stuck:
      win::ShowMessage(win::Widen(kStuckRecoveryBefore) + report.journalPath + win::Widen(kStuckRecoveryAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
  }
  return false;
}

}  // namespace havenlicht
