// The main window's work: the package check at its creation, the check for
// an installed campaign at its first activation, and the installation.
#include "app/FilePatience.h"
#include "app/Flow.h"
#include "app/RunLog.h"
#include "base/GameFiles.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "package/PackageFiles.h"
#include "package/PackageReport.h"
#include "ui/MainWindow.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"
#include "win/MessagePump.h"
#include "win/Text.h"

namespace havenlicht {

void Flow::CheckPackage() {
  // Work of the start-up: the window is not shown yet.
  win::WorkScope work;
  // The game is looked up a second time, not taken over from the intro
  // window's check: the main window's creation has always done its own
  // lookup, and a drive search then runs again.
  const std::wstring gameFolder = LocateGameFolder();
  if (gameFolder.empty()) {
    package_.state = PackageState::GameMissing;
    outcome_ = ExitCode::GameNotFound;
    win::ShowMessage(kGameMissingMessage, kCaptionError, win::MessageIcon::Error);
    main_->HideInstallButton();
    return;
  }
  try {
    package_ = LoadPackage(gameFolder, programFolder_);
    LogPackageFacts(package_);
    if (package_.state == PackageState::PackageMissing) {
      outcome_ = ExitCode::Refused;
      win::ShowMessage(kPackageDamagedMessage, kCaptionError, win::MessageIcon::Error);
      main_->RefuseInstallation();
      return;
    }
    const PackageDescription& description = package_.description;
    main_->ShowCampaign(description.campaignName, description.authorName, description.sceneNames, package_.rowsShown);
    if (package_.state == PackageState::PackageDamaged) {
      outcome_ = ExitCode::Refused;
      win::ShowMessage(kPackageDamagedMessage, kCaptionError, win::MessageIcon::Error);
      main_->RefuseInstallation();
      return;
    }
    main_->OfferInstallation(package_.briefingButtons, package_.progressMax);
  } catch (const std::exception&) {
    // The package could not be read: refused as a damaged one is.
    outcome_ = ExitCode::Refused;
    win::ShowMessage(kFileSystemErrorMessage, kCaptionError, win::MessageIcon::Error);
    // Closed before it was ever shown, the window ends the program.
    main_->Close();
  }
}

void Flow::CheckInstalled() {
  // Only a package whose files were found is looked for in the game; with the
  // game or the package missing there is no campaign to look for.
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(package_.gameFolder, system);
  if (CampaignAlreadyInstalled(package_,
                               [&](const std::wstring& relative) { return files.GameReads(relative, system); })) {
    outcome_ = ExitCode::Refused;
    win::ShowMessage(kAlreadyInstalledMessage, kCaptionNotice, win::MessageIcon::Warning);
    main_->DisableInstallation();
  }
}

std::string Flow::ReadBriefing(int scene) const {
  return ReadBriefingText(ScenePath(package_.packageFolder, package_.description.campaignName, scene));
}

void Flow::Install() {
  // Where the game reads and where the run writes is settled before
  // anything changes, and the player learns first when the campaign can only
  // go where this Windows user's game sees it.
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(package_.gameFolder, system);
  if (files.forThisUserOnly) win::ShowMessage(kThisUserOnlyNotice, kCaptionNotice, win::MessageIcon::Information);
  const InstallPlan plan = InstallPlanFor(files, package_, system);
  LogGameFileView(files);
  // Failed until it has installed: also a failure reported as an error,
  // after which the window stays and the player may end the program.
  outcome_ = ExitCode::Refused;
  WriteRunLog();
  const InstallOutcome outcome = RunInstallation(plan, main_->InstallProgress(), PatientFileAccess());
  WriteRunLog();
  if (outcome == InstallOutcome::Installed) outcome_ = ExitCode::Done;
  if (outcome == InstallOutcome::Installed)
    win::ShowMessage(kInstalledMessage, kCaptionNotice, win::MessageIcon::Warning);
  else
    win::ShowMessage(kFileSystemErrorMessage, kCaptionError, win::MessageIcon::Error);
  // Installed, or the game put back after a failed copy: either way the run
  // has ended and so has the program.
  main_->Close();
}

}  // namespace havenlicht
