/*
 * Checks a package folder and gathers the outcome in one LoadedPackage: first whether its files
 * are there, then what is wrong with them, then what a sound package offers. LoadPackageAlone does
 * this work, and LoadPackage adds the game's paths to its result. CampaignAlreadyInstalled takes
 * the finished result and asks the disk whether scene 0 lies in the game's scene folder.
 */
#include "package/PackageLoading.h"

#include "base/Error.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/Text.h"

namespace havenlicht {

LoadedPackage LoadPackage(const std::wstring& gameFolder, const std::wstring& packageFolder) {
  // Without a game the package folder is not looked at: the result is the default one, whose state
  // is GameMissing.
  if (gameFolder.empty()) return {};
  LoadedPackage package = LoadPackageAlone(packageFolder);
  package.gameFolder = gameFolder;
  if (package.state != PackageState::PackageMissing)
    package.scenesFolder = gameFolder + win::Widen(kScenesFolderName) + L'\\';
  return package;
}

LoadedPackage LoadPackageAlone(const std::wstring& packageFolder) {
  LoadedPackage package;
  package.packageFolder = packageFolder;
  // The package's files are read relative to its folder, held while they are.
  fs::Session session;
  // Stays null both for a folder that is absent and for one that cannot be held; folderUnheld
  // tells the two apart.
  const fs::Folder* folder = nullptr;
  try {
    folder = session.HoldIfPresent(packageFolder);
  } catch (const fs::FileError& e) {
    package.folderUnheld = e.Code();
  }
  if (!folder || !folder->Has(win::Widen(kDescriptionFileName)) || !folder->Has(win::Widen(kSampleSceneName))) {
    package.state = PackageState::PackageMissing;
    return package;
  }
  package.description = ReadPackageDescription(*folder);
  const PackageDescription& description = package.description;
  package.campaignNameSafe = IsSafeCampaignName(description.campaignName);

  // The checks add to this list without returning, so one pass records several faults together.
  std::vector<PackageRefusal>& refusals = package.refusals;
  if (description.fileTooLarge) refusals.push_back({PackageFault::DescriptionTooLarge});
  if (!package.campaignNameSafe) refusals.push_back({PackageFault::CampaignNameUnsafe});
  if (description.nameOutsideCodePage) refusals.push_back({PackageFault::NameOutsideCodePage});
  // A size that cannot be had counts as 0 and so as too short.
  if (folder->SizeOf(win::Widen(kSampleSceneName)).value_or(0) < kCampaignHeaderSize)
    refusals.push_back({PackageFault::SampleTooShort});
  package.rowsShown = SceneRows(description.sceneCount);
  for (int i = 0; i < package.rowsShown; ++i) {
    // A name that could escape the package folder names no file to look at.
    if (package.campaignNameSafe && !folder->Has(ScenePath({}, description.campaignName, i)))
      refusals.push_back({PackageFault::SceneFileMissing, i});
    // A scene name with a marker of the game's table would be taken for that
    // marker by every later registration, this one's too.
    if (HoldsTableMarker(description.sceneNames[i])) refusals.push_back({PackageFault::SceneNameHoldsMarker, i});
  }
  if (!refusals.empty()) {
    package.state = PackageState::PackageDamaged;
    return package;
  }
  // Later scenes overwrite progressMax: with scenes 0 and 2 named it ends as
  // ProgressAfterScene(2), and with none named it stays at 7000.
  for (int i = 0; i < kMaxScenes; ++i) {
    if (IsNamedScene(description.sceneNames[i])) {
      package.briefingButtons[i] = true;
      package.progressMax = ProgressAfterScene(i);
    }
  }
  package.state = PackageState::Ready;
  return package;
}

bool CampaignAlreadyInstalled(const LoadedPackage& package, const GameFileLookup& gameReads) {
  const bool filesFound = package.state == PackageState::Ready || package.state == PackageState::PackageDamaged;
  if (!filesFound || !package.campaignNameSafe) return false;
  // This path rests on scenesFolder, so without a lookup the package must come from LoadPackage.
  if (!gameReads) return fs::IsFileAt(ScenePath(package.scenesFolder, package.description.campaignName, 0));
  return fs::IsFileAt(gameReads(ScenePath(win::Widen(kScenesFolderName) + L'\\', package.description.campaignName, 0)));
}

}  // namespace havenlicht
