#include "package/PackageLoading.h"

#include <windows.h>

#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// Size of a file, or 0 when it cannot be learned.
unsigned long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(win::Widen(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

LoadedPackage LoadPackage(const std::string& gameFolder, const std::string& packageFolder) {
  LoadedPackage package;
  package.gameFolder = gameFolder;
  if (gameFolder.empty()) return package;

  package.packageFolder = packageFolder;
  const std::string sample = packageFolder + kSampleSceneName;
  if (!FileExists(packageFolder + kDescriptionFileName) || !FileExists(sample)) {
    package.state = PackageState::PackageMissing;
    return package;
  }
  package.scenesFolder = gameFolder + "Szenes\\";
  package.description = ReadPackageDescription(packageFolder + kDescriptionFileName);
  const PackageDescription& description = package.description;
  package.campaignNameSafe = IsSafeCampaignName(description.campaignName);

  bool damaged = !package.campaignNameSafe || FileSize(sample) < kCampaignHeaderSize;
  package.rowsShown = SceneRows(description.sceneCount);
  for (int i = 0; i < package.rowsShown; ++i) {
    // A name that could escape the package folder names no file to look at.
    if (package.campaignNameSafe && !FileExists(SceneFileName(packageFolder, description.campaignName, i)))
      damaged = true;
  }
  if (damaged) {
    package.state = PackageState::PackageDamaged;
    return package;
  }
  for (int i = 0; i < kMaxScenes; ++i) {
    if (IsNamedScene(description.sceneNames[i])) {
      package.briefingButtons[i] = true;
      package.progressMax = 3000 + 1000 * i;
    }
  }
  package.state = PackageState::Ready;
  return package;
}

bool CampaignAlreadyInstalled(const LoadedPackage& package) {
  const bool filesFound =
      package.state == PackageState::Ready || package.state == PackageState::PackageDamaged;
  if (!filesFound || !package.campaignNameSafe) return false;
  return FileExists(SceneFileName(package.scenesFolder, package.description.campaignName, 0));
}

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return win::Narrow(path.substr(0, path.find_last_of(L"\\/") + 1));
}

}  // namespace havenlicht
