// The game check of the intro window's first activation.
#include <windows.h>

#include <cstdint>

#include "app/Flow.h"
#include "app/RunLog.h"
#include "base/GameFiles.h"
#include "base/Log.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "install/TableBackup.h"
#include "ui/IntroWindow.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"
#include "win/SamePath.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kOutcomeGameFound[] = "FALSE";
constexpr char kOutcomeGameMissing[] = "TRUE";
constexpr char kExpectedGameVersion[] = "1, 0, 0, 5";

}  // namespace

Flow::Flow(std::wstring programFolder) : programFolder_(std::move(programFolder)) {}

void Flow::AttachIntro(IntroWindow& intro) {
  intro_ = &intro;
  intro.SetOnFirstActivation([this] {
    if (!busy_) RunGameCheck();
  });
}

void Flow::RunGameCheck() {
  BusyScope busy(busy_);
  // Merker mirrors the outcome on the window, as it always has.
  intro_->Merker.SetCaption(kOutcomeGameMissing);
  // The window as it stands on the screen before the check holds the
  // thread; it was drawn whole as it was shown, so only what changed since.
  intro_->PaintPending();
  const std::wstring gameFolder = LocateGameFolder(FileFind);
  intro_->PlayProgressAnimation();

  if (gameFolder.empty()) {
    win::ShowMessage(kGameNotFoundMessage, kCaptionError, win::MessageIcon::Error);
    return;
  }
  // An interrupted run left its journal where it wrote: in the game folder
  // or, for a game under a protected folder, in the user's VirtualStore.
  SystemVirtualization system;
  if (!SettleInterruptedInstallation(gameFolder)) return;
  const std::wstring storeFolder = ViewGameFolder(gameFolder, system).storeFolder;
  if (!storeFolder.empty() && !SettleInterruptedInstallation(storeFolder)) return;
  // The backup is of the table the game reads, kept where an installation
  // would write it; decided after the recovery, which may have taken back a
  // table. Whether the backup came about is not looked at.
  LogGameFileView(ViewGameFolder(gameFolder, system));
  BackUpTextTable(ViewGameFolder(gameFolder, system), system);
  Dateinfo.SetFileName(gameFolder + win::Widen(kGameProgramName));
  const std::string gameVersion = Dateinfo.ProductVersion();
  LogFact("game version: " + QuotedCp1252(gameVersion) +
          (gameVersion == kExpectedGameVersion ? "" : ", not the expected \"1, 0, 0, 5\""));
  gameFound_ = true;
  intro_->Merker.SetCaption(kOutcomeGameFound);
  if (gameVersion != kExpectedGameVersion)
    win::ShowMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
}

bool Flow::SettleInterruptedInstallation(const std::wstring& folder) {
  const RecoveryReport report = RecoverInterruptedInstallation(folder, programFolder_, win::PatientFileAccess());
  if (report.outcome != RecoveryReport::Outcome::NoJournal) recovery_ = report;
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
      return !report.packageBesideProgram;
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
