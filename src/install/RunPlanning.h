#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/GameFiles.h"
#include "fs/Folder.h"
#include "game/GameFileView.h"
#include "install/core/JournalFormat.h"
#include "package/PackageLoading.h"

namespace havenlicht {

// What an installation installs, as the main window holds it: the folders
// (UTF-16) and the captions of the campaign-name and scene-name labels
// (Windows-1252).
struct InstallPlan {
  // Where the run writes the game's table, its working files and the sample
  // copy: the game folder, or where the game sees its files instead (the
  // user's VirtualStore).
  std::wstring gameFolder;
  std::wstring packageFolder;
  std::wstring scenesFolder;
  std::string campaignName;
  std::array<std::string, kMaxScenes> sceneNames;
  // The table the game reads, when not gameFolder + "text.cod": the real
  // table of a protected game folder whose changed copy goes to the
  // VirtualStore.
  std::wstring tableSource;
  // Whether gameFolder and scenesFolder are to be made where missing (a
  // VirtualStore has only the folders that something was written into).
  bool createFolders = false;
};

// What an installation of the package installs, and where: the game's
// files as the game sees them (`files`, `probe`), the package as its check
// read and showed it (scenes beyond the rows shown are empty, so they are
// not installed). The program's one way to put a plan together: the
// installation and the check run both take it from here.
InstallPlan InstallPlanFor(const GameFileView& files, const LoadedPackage& package, VirtualizationProbe& probe);

// The names of the files the run writes in their folders, with the backups
// of those that are there before it. All are in the game folder but the
// scenes'; a name is empty where there is nothing of it.
struct RunFiles {
  std::wstring workingTableBackup;
  std::wstring tableBackup;
  std::wstring sampleCopyBackup;
  std::array<std::wstring, kMaxScenes> scenes, sceneBackups;  // empty where not installed
};

// The folders a plan is worked out in, as they are now; nullptr where one
// is not there (yet: a VirtualStore's folders are made by the run).
struct PlanFolders {
  const fs::Folder* game = nullptr;
  const fs::Folder* scenes = nullptr;
  const fs::Folder* package = nullptr;
};

// What an installation will do, worked out before it changes anything from
// the folders as they are: every file it will write (with the size it will
// have), every file of the game it will keep aside under a backup name,
// every temporary name, every file of the package it will remove. The run
// carries out this plan and writes it as its journal; the check run tells
// it.
struct PlannedRun {
  Journal journal;  // as the run's journal holds it, at the stage Changing
  RunFiles files;
  // The size each file the run writes will have, by its journal path.
  std::map<std::string, std::uint64_t> sizes;
  // The journal paths of the run's temporary files, renamed into place.
  std::set<std::string> temporaries;
};

// The run's temporary names in the game folder.
std::wstring TableBackupTemporaryName();
std::wstring NewTableName();

// Works the plan out: only looks at the folders. `tableSize` is the size of
// the table the game reads. Throws InOutError (ERROR_NO_UNICODE_TRANSLATION)
// for a name that is no well-formed UTF-16, which a journal could not hold.
PlannedRun PlanRun(const InstallPlan& plan, const PlanFolders& folders, std::uint64_t tableSize);

// The plan an installation would carry out now, for the check run: the
// folders held as they are, none made, nothing changed. Throws fs::FileError
// for a folder that cannot be held.
PlannedRun PlanInstallation(const InstallPlan& plan);

// The plan as the log tells it, one "plan: ..." line a step, in the order
// the run takes them; `journalPath` is where the run keeps its journal.
std::vector<std::string> DescribePlan(const PlannedRun& planned, const std::string& journalPath);

}  // namespace havenlicht
