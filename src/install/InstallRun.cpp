#include "install/InstallRun.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Log.h"
#include "install/InstallJournal.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr int kPreparedPosition = 1000;
constexpr int kTableWrittenPosition = 2000;
constexpr unsigned kPauseBeforeSuccess = 2000;

// Every file the run will write, with the backups of those that are there
// now, and the package that goes at the end: named in the journal before the
// run changes anything.
struct RunFiles {
  std::wstring workingTable, workingTableBackup;
  std::wstring table, tableBackup, tableBackupTemporary;
  std::wstring newTable;  // the encoded table before it replaces the old one
  std::wstring sampleCopy, sampleCopyBackup;
  std::array<std::wstring, kMaxScenes> scenes, sceneBackups;  // empty where not installed
};

RunFiles NameRunFiles(const InstallPlan& plan, InstallJournal& journal) {
  RunFiles files;
  files.workingTable = plan.gameFolder + win::Widen(kWorkingTableName);
  files.workingTableBackup = journal.Expect(JournalRole::Working, files.workingTable);
  files.table = plan.gameFolder + win::Widen(kTextTableName);
  files.tableBackup = journal.Expect(JournalRole::Installed, files.table);
  // The backup is written under this name and renamed once it is flushed;
  // the temporary files have names of their own, so that the journal can
  // name them before they exist.
  files.tableBackupTemporary = BackupPathFor(files.table) + win::Widen(kBackupTemporarySuffix);
  journal.ExpectTemporary(files.tableBackupTemporary);
  files.newTable = files.table + win::Widen(kNewTableSuffix);
  journal.ExpectTemporary(files.newTable);
  files.sampleCopy = plan.gameFolder + win::Widen(kSampleSceneName);
  files.sampleCopyBackup = journal.Expect(JournalRole::Working, files.sampleCopy);
  for (int n = 0; n < kMaxScenes; ++n) {
    if (!IsNamedScene(plan.sceneNames[n])) continue;
    files.scenes[n] = ScenePath(plan.scenesFolder, plan.campaignName, n);
    files.sceneBackups[n] = journal.Expect(JournalRole::Installed, files.scenes[n]);
  }
  for (int n = 0; n < kMaxScenes; ++n) journal.ExpectPackageFile(ScenePath(plan.packageFolder, plan.campaignName, n));
  journal.ExpectPackageFile(plan.packageFolder + win::Widen(kSampleSceneName));
  journal.ExpectPackageFile(plan.packageFolder + win::Widen(kDescriptionFileName));
  return files;
}

// A file of the game that the run is about to replace moves aside to its
// backup name; renamed within its folder it needs no room on the drive.
void MoveAside(const std::wstring& path, const std::wstring& backup) {
  if (!backup.empty()) win::RenameFile(path, backup);
}

// Keeps the table's bytes in its backup: written beside it, flushed and only
// then given the name the journal names, so a backup under that name is
// always whole, and the game never finds its table missing.
void KeepTable(const RunFiles& files) {
  if (files.tableBackup.empty()) return;
  win::ReplaceFileContents(files.tableBackup, win::ReadWholeFile(files.table, win::Sharing::Read),
                           {files.tableBackupTemporary});
}

// Decode, registration, encode. Returns CampaignIndex. The table decoded is
// the one the game reads; where that is not the one the run writes (a
// protected game folder's table, changed in the user's VirtualStore), the
// run's table is a new file, which an undo removes.
std::int32_t EnterCampaignInTextTable(const InstallPlan& plan, const RunFiles& files) {
  MoveAside(files.workingTable, files.workingTableBackup);
  TranscodeTextTable(plan.tableSource.empty() ? files.table : plan.tableSource, files.workingTable,
                     TargetKind::WorkingFile);
  const std::int32_t campaignIndex = RegisterCampaign(plan.gameFolder, plan.sceneNames);
  KeepTable(files);
  TranscodeTextTable(plan.gameFolder + win::Widen(kWorkingTableSavedName), files.table, TargetKind::GameFile,
                     files.newTable);
  return campaignIndex;
}

// Each scene in one pass: the header, then the package scene, streamed; the
// package is only read. The header comes from the sample's copy in the game
// folder. The scenes are flushed together once all are written, before the
// journal says they are in place.
void InstallScenes(const InstallPlan& plan, const RunFiles& files, std::int32_t campaignIndex, InstallView& view) {
  MoveAside(files.sampleCopy, files.sampleCopyBackup);
  win::CopyToNewFile(plan.packageFolder + win::Widen(kSampleSceneName), files.sampleCopy);
  LogFact("sample scene copied: " + win::Utf8ForLog(files.sampleCopy) + " (" +
          std::to_string(win::FileSizeOrZero(files.sampleCopy)) + " bytes)");
  std::optional<std::string> installedHeader;
  std::vector<win::OutFile> written;
  for (int n = 0; n < kMaxScenes; ++n) {
    if (files.scenes[n].empty()) continue;
    if (!installedHeader)
      installedHeader = ComposeInstalledScene(
          win::ReadFileRange(files.sampleCopy, 0, kCampaignHeaderSize, win::Sharing::Read), {}, campaignIndex);
    MoveAside(files.scenes[n], files.sceneBackups[n]);
    written.push_back(
        win::WritePrefixedCopy(ScenePath(plan.packageFolder, plan.campaignName, n), files.scenes[n], *installedHeader));
    LogFact("scene " + std::to_string(n) + " written: " + win::Utf8ForLog(files.scenes[n]) + " (" +
            std::to_string(win::FileSizeOrZero(files.scenes[n])) + " bytes)");
    view.SetProgress(ProgressAfterScene(n));
    view.ShowSceneInstalled(n);
  }
  for (win::OutFile& scene : written) {
    scene.Flush();
    scene.Close();
  }
}

}  // namespace

InstallOutcome RunInstallation(const InstallPlan& plan, InstallView& view, const win::RetryPolicy& retry) {
  const win::RetryScope patience(retry);
  const win::FolderPathMemo folderPlaces;
  view.HideBriefing();
  view.ShowProgress();
  view.AdvanceProgressTo(kPreparedPosition);
  view.SetProgress(kPreparedPosition);

  // A VirtualStore holds only the folders something was written into.
  if (plan.createFolders) {
    win::CreateFolders(plan.gameFolder);
    win::CreateFolders(plan.scenesFolder);
  }
  // Held until the run ends; a link there stops the run before anything is changed.
  const win::HeldFolder heldGame = win::HeldFolder::HoldIfPresent(plan.gameFolder);
  const win::HeldFolder heldScenes = win::HeldFolder::HoldIfPresent(plan.scenesFolder);
  // Only the start-up's recovery may act on an earlier run's journal.
  if (win::IsFile(JournalPathIn(plan.gameFolder)))
    throw Error(ErrorKind::PendingJournal, JournalPathIn(plan.gameFolder));
  InstallJournal journal(plan.gameFolder, plan.packageFolder);
  const RunFiles files = NameRunFiles(plan, journal);
  journal.Write(JournalStage::Changing);
  LogFact("installation started; journal: " + win::Utf8ForLog(JournalPathIn(plan.gameFolder)));

  std::int32_t campaignIndex = 0;
  try {
    campaignIndex = EnterCampaignInTextTable(plan, files);
    LogFact("text table written: " + win::Utf8ForLog(files.table) + " (" +
            std::to_string(win::FileSizeOrZero(files.table)) +
            " bytes); campaign number given: " + std::to_string(campaignIndex));
  } catch (...) {
    journal.Undo();
    throw;
  }
  view.AdvanceProgressTo(kTableWrittenPosition);
  view.SetProgress(kTableWrittenPosition);

  try {
    InstallScenes(plan, files, campaignIndex, view);
    journal.Write(JournalStage::InPlace);
  } catch (const std::exception& failure) {
    LogFact("copying the scenes failed, the game is put back: " + win::DescribeFailure(failure));
    journal.Undo();
    return InstallOutcome::SceneCopyFailed;
  }

  journal.Finish();
  LogFact("installation finished: every scene in place, the package removed");
  view.Pause(kPauseBeforeSuccess);
  return InstallOutcome::Installed;
}

}  // namespace havenlicht
