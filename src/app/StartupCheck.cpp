// The game check, with the intro window on the screen.
#include <windows.h>

#include <cstdint>

#include "app/FilePatience.h"
#include "app/Flow.h"
#include "app/RunLog.h"
#include "base/GameFiles.h"
#include "base/Log.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "install/InstallJournal.h"
#include "install/TableBackup.h"
#include "ui/IntroWindow.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {

void Flow::RunGameCheck() {
  intro_->BeginGameCheck();
  const std::wstring gameFolder = LocateGameFolder(FileFind);
  intro_->ShowGameCheckProgress();

  if (gameFolder.empty()) {
    outcome_ = ExitCode::GameNotFound;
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
  const GameFileView files = ViewGameFolder(gameFolder, system);
  LogGameFileView(files);
  BackUpTextTable(files, system);
  Dateinfo.SetFileName(gameFolder + win::Widen(kGameProgramName));
  const std::string gameVersion = Dateinfo.ProductVersion();
  LogFact(
      "game version: " + QuotedCp1252(gameVersion) +
      (gameVersion == kExpectedGameVersion ? "" : std::string(", not the expected \"") + kExpectedGameVersion + "\""));
  gameFound_ = true;
  intro_->ShowGameFound();
  if (gameVersion != kExpectedGameVersion)
    win::ShowMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
}

bool Flow::SettleInterruptedInstallation(const std::wstring& folder) {
  const RecoveryReport report = RecoverInterruptedInstallation(folder, programFolder_, PatientFileAccess());
  LogRecovery(report);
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
      return !report.packageRemoved;
    case RecoveryReport::Outcome::Unconfirmed:
      win::ShowMessage(kInstallationUnconfirmedMessage, kCaptionNotice, win::MessageIcon::Warning);
      return true;
    case RecoveryReport::Outcome::Busy:
      outcome_ = ExitCode::AlreadyRunning;
      win::ShowMessage(
          win::Widen(kInstallationRunningBefore) + report.journalPath + win::Widen(kInstallationRunningAfter),
          win::Widen(kCaptionNotice), win::MessageIcon::Warning);
      return false;
    case RecoveryReport::Outcome::Unreadable:
      outcome_ = ExitCode::Refused;
      win::ShowMessage(win::Widen(kUnreadableJournalBefore) + report.journalPath + win::Widen(kUnreadableJournalAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
    case RecoveryReport::Outcome::Stuck:
      outcome_ = ExitCode::Refused;
      win::ShowMessage(win::Widen(kStuckRecoveryBefore) + report.journalPath + win::Widen(kStuckRecoveryAfter),
                       win::Widen(kCaptionError), win::MessageIcon::Error);
      return false;
  }
  return false;
}

}  // namespace havenlicht
