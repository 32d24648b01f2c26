#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "package/core/PackageDescription.h"

namespace havenlicht {

// How the main window stands after its creation.
enum class PackageState {
  GameMissing,     // no game: labels empty, "Installieren" hidden
  PackageMissing,  // no description file or sample: labels empty
  PackageDamaged,  // names shown, but no installation possible
  Ready,           // names shown, briefing buttons for named scenes
};

inline constexpr int kDefaultProgressMax = 7000;

// Why a package is damaged: each check that failed.
enum class PackageFault {
  DescriptionTooLarge,   // "Kartwerk.ini" is past its size limit: nothing of it was read
  CampaignNameUnsafe,    // the campaign name cannot be part of a file name
  NameOutsideCodePage,   // the campaign name or a scene name has a character Windows-1252 lacks
  SampleTooShort,        // the sample scene is shorter than the campaign header
  SceneFileMissing,      // a shown scene row's file is not in the package
  SceneNameHoldsMarker,  // a scene name holds a marker of the game's table
};

struct PackageRefusal {
  PackageFault fault;
  int scene = -1;  // the scene's digit, for the faults of one scene
};

struct LoadedPackage {
  PackageState state = PackageState::GameMissing;
  std::wstring gameFolder;
  std::wstring packageFolder;
  std::wstring scenesFolder;       // empty until the package's files were found
  PackageDescription description;  // names beyond SceneCount stay empty
  int rowsShown = 0;               // scene rows whose names are shown
  std::array<bool, kMaxScenes> briefingButtons{};
  int progressMax = kDefaultProgressMax;
  bool campaignNameSafe = true;
  std::vector<PackageRefusal> refusals;  // what made it PackageDamaged
  // The system's code when the package folder is there but cannot be held
  // (PackageMissing then): no rights, a folder that is not one.
  unsigned long folderUnheld = 0;
};

// Finds the package in packageFolder (ending in a backslash), checks that it
// is complete and reads its description. A campaign name that could reach
// outside the package or scene folder, or a sample scene too short to give
// the campaign header, or a name with a character that Windows-1252 lacks,
// makes the package damaged. Throws only on unforeseen failures.
LoadedPackage LoadPackage(const std::wstring& gameFolder, const std::wstring& packageFolder);
// The same checks of the package alone, for the check run without the game:
// never GameMissing; gameFolder and scenesFolder stay empty.
LoadedPackage LoadPackageAlone(const std::wstring& packageFolder);

// The file the game reads under a name relative to its folder
// ("Szenes\Name0.szs"), which may lie elsewhere than in the game folder.
using GameFileLookup = std::function<std::wstring(const std::wstring& relative)>;

// Whether the game already has the campaign's scene 0 in its scene folder,
// as the game sees it (by default the game folder's own). Only asked of a
// package whose files were found and whose name is safe.
bool CampaignAlreadyInstalled(const LoadedPackage& package, const GameFileLookup& gameReads = nullptr);

}  // namespace havenlicht
