#include "package/PackageLoading.h"

#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

LoadedPackage LoadPackage(const std::wstring& gameFolder, const std::wstring& packageFolder) {
  LoadedPackage package;
  package.gameFolder = gameFolder;
  if (gameFolder.empty()) return package;

  package.packageFolder = packageFolder;
  const std::wstring sample = packageFolder + win::Widen(kSampleSceneName);
  if (!win::IsFile(packageFolder + win::Widen(kDescriptionFileName)) || !win::IsFile(sample)) {
    package.state = PackageState::PackageMissing;
    return package;
  }
  package.scenesFolder = gameFolder + win::Widen(kScenesFolderName) + L'\\';
  package.description = ReadPackageDescription(packageFolder + win::Widen(kDescriptionFileName));
  const PackageDescription& description = package.description;
  package.campaignNameSafe = IsSafeCampaignName(description.campaignName);

  bool damaged = description.fileTooLarge || !package.campaignNameSafe || description.nameOutsideCodePage ||
                 win::FileSizeOrZero(sample) < kCampaignHeaderSize;
  package.rowsShown = SceneRows(description.sceneCount);
  for (int i = 0; i < package.rowsShown; ++i) {
    // A name that could escape the package folder names no file to look at.
    if (package.campaignNameSafe && !win::IsFile(ScenePath(packageFolder, description.campaignName, i))) damaged = true;
    // A scene name with a marker of the game's table would be taken for that
    // marker by every later registration, this one's too.
    if (HoldsTableMarker(description.sceneNames[i])) damaged = true;
  }
  if (damaged) {
    package.state = PackageState::PackageDamaged;
    return package;
  }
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
  const bool filesFound =
      package.state == PackageState::Ready || package.state == PackageState::PackageDamaged;
  if (!filesFound || !package.campaignNameSafe) return false;
  if (!gameReads) return win::IsFile(ScenePath(package.scenesFolder, package.description.campaignName, 0));
  return win::IsFile(gameReads(ScenePath(win::Widen(kScenesFolderName) + L'\\', package.description.campaignName, 0)));
}

}  // namespace havenlicht
