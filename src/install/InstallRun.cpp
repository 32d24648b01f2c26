#include "install/InstallRun.h"

#include <windows.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "install/InstallJournal.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/FileSession.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr int kPreparedPosition = 1000;
constexpr int kTableWrittenPosition = 2000;
constexpr unsigned kPauseBeforeSuccess = 2000;

// The folders of a run, held by its file session.
struct RunFolders {
  const win::HeldFolder& game;
  const win::HeldFolder* scenes;  // nullptr: no scene folder, so no scene can be installed
  const win::HeldFolder& package;
  // Where the table the game reads lies, and its name there.
  const win::HeldFolder& tableSource;
  std::wstring tableSourceName;
};

std::wstring Name(const char* name) { return win::Widen(name); }

// One line of the run's log for a file it has just written: its path and size.
void LogWritten(const char* what, const win::HeldFolder& folder, const std::wstring& name) {
  LogFact(std::string(what) + ": " + win::Utf8ForLog(folder.Path() + name) + " (" +
          std::to_string(win::FileSizeIn(folder, name).value_or(0)) + " bytes)");
}

// Every file the run will write, with the backups of those that are there
// now, and the package that goes at the end: named in the journal before the
// run changes anything. All names are in the game folder but the scenes'.
struct RunFiles {
  std::wstring workingTableBackup;
  std::wstring tableBackup;
  std::wstring sampleCopyBackup;
  std::array<std::wstring, kMaxScenes> scenes, sceneBackups;  // empty where not installed
};

std::wstring TableBackupTemporaryName() { return BackupNameFor(Name(kTextTableName)) + Name(kBackupTemporarySuffix); }
std::wstring NewTableName() { return Name(kTextTableName) + Name(kNewTableSuffix); }

RunFiles NameRunFiles(const InstallPlan& plan, const RunFolders& folders, InstallJournal& journal) {
  RunFiles files;
  files.workingTableBackup = journal.Expect(JournalRole::Working, folders.game, Name(kWorkingTableName));
  files.tableBackup = journal.Expect(JournalRole::Installed, folders.game, Name(kTextTableName));
  // The backup is written under this name and renamed once it is flushed;
  // the temporary files have names of their own, so that the journal can
  // name them before they exist.
  journal.ExpectTemporary(TableBackupTemporaryName());
  journal.ExpectTemporary(NewTableName());
  files.sampleCopyBackup = journal.Expect(JournalRole::Working, folders.game, Name(kSampleSceneName));
  for (int n = 0; n < kMaxScenes; ++n) {
    if (!IsNamedScene(plan.sceneNames[n])) continue;
    files.scenes[n] = ScenePath({}, plan.campaignName, n);
    if (folders.scenes)
      files.sceneBackups[n] = journal.Expect(JournalRole::Installed, *folders.scenes, files.scenes[n]);
    else
      journal.ExpectInMissingScenes(files.scenes[n]);
  }
  for (int n = 0; n < kMaxScenes; ++n) journal.ExpectPackageFile(ScenePath({}, plan.campaignName, n));
  journal.ExpectPackageFile(Name(kSampleSceneName));
  journal.ExpectPackageFile(Name(kDescriptionFileName));
  return files;
}

// The names the run makes anew (the backups and the temporary files) are
// the program's own; one left by an earlier run without a journal is junk
// and is removed (the name only) before the journal names it. One that
// cannot be removed, held by another program, stops the run here, before
// anything of the game has changed and before there is a journal to undo.
void ClearLeftovers(win::FileSession& session, const RunFolders& folders, const RunFiles& files) {
  std::vector<std::pair<const win::HeldFolder*, std::wstring>> names = {{&folders.game, TableBackupTemporaryName()},
                                                                        {&folders.game, NewTableName()}};
  for (const std::wstring* backup : {&files.workingTableBackup, &files.tableBackup, &files.sampleCopyBackup})
    if (!backup->empty()) names.push_back({&folders.game, *backup});
  for (int n = 0; n < kMaxScenes; ++n)
    if (!files.sceneBackups[n].empty()) names.push_back({folders.scenes, files.sceneBackups[n]});
  for (const auto& [folder, name] : names) {
    if (!win::IsFileIn(*folder, name)) continue;
    if (!win::DeleteRunFile(session, *folder, name))
      throw InOutError(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
  }
}

// A file of the game that the run is about to replace moves aside to its
// backup name; renamed within its folder it needs no room on the drive.
void MoveAside(win::FileSession& session, const win::HeldFolder& folder, const std::wstring& name,
               const std::wstring& backup) {
  if (!backup.empty()) win::RenameFile(session, folder, name, backup);
}

// Keeps the table's bytes in its backup: written beside it, flushed and only
// then given the name the journal names, so a backup under that name is
// always whole, and the game never finds its table missing.
void KeepTable(win::FileSession& session, const RunFolders& folders, const RunFiles& files) {
  if (files.tableBackup.empty()) return;
  win::ReplaceFileContents(
      session, folders.game, files.tableBackup,
      win::ReadWholeFile(session, folders.game, Name(kTextTableName), win::Sharing::Read, win::kLargestTableFile),
      {TableBackupTemporaryName()});
}

// Decode, registration, encode. Returns CampaignIndex. The table decoded is
// the one the game reads; where that is not the one the run writes (a
// protected game folder's table, changed in the user's VirtualStore), the
// run's table is a new file, which an undo removes.
std::int32_t EnterCampaignInTextTable(win::FileSession& session, const InstallPlan& plan, const RunFolders& folders,
                                      const RunFiles& files) {
  MoveAside(session, folders.game, Name(kWorkingTableName), files.workingTableBackup);
  TranscodeTextTable(session, folders.tableSource, folders.tableSourceName, folders.game, Name(kWorkingTableName),
                     TargetKind::WorkingFile);
  const std::int32_t campaignIndex = RegisterCampaign(session, folders.game, plan.sceneNames);
  KeepTable(session, folders, files);
  TranscodeTextTable(session, folders.game, Name(kWorkingTableSavedName), folders.game, Name(kTextTableName),
                     TargetKind::GameFile, NewTableName());
  return campaignIndex;
}

// Each scene in one pass: the header, then the package scene, streamed; the
// package is only read. The header comes from the sample's copy in the game
// folder. The scenes are flushed together once all are written, before the
// journal says they are in place.
void InstallScenes(win::FileSession& session, const RunFolders& folders, const RunFiles& files,
                   std::int32_t campaignIndex, InstallView& view) {
  MoveAside(session, folders.game, Name(kSampleSceneName), files.sampleCopyBackup);
  win::CopyToNewFile(session, folders.package, Name(kSampleSceneName), folders.game, Name(kSampleSceneName));
  LogWritten("sample scene copied", folders.game, Name(kSampleSceneName));
  std::optional<std::string> installedHeader;
  std::vector<win::OutFile> written;
  for (int n = 0; n < kMaxScenes; ++n) {
    if (files.scenes[n].empty()) continue;
    if (!folders.scenes) throw InOutError(ERROR_PATH_NOT_FOUND);
    if (!installedHeader)
      installedHeader = ComposeInstalledScene(
          win::ReadFileRange(session, folders.game, Name(kSampleSceneName), 0, kCampaignHeaderSize, win::Sharing::Read),
          {}, campaignIndex);
    MoveAside(session, *folders.scenes, files.scenes[n], files.sceneBackups[n]);
    written.push_back(win::WritePrefixedCopy(session, folders.package, files.scenes[n], *folders.scenes,
                                             files.scenes[n], *installedHeader));
    LogWritten(("scene " + std::to_string(n) + " written").c_str(), *folders.scenes, files.scenes[n]);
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
  win::FileSession session(retry);
  view.HideBriefing();
  view.ShowProgress();
  view.AdvanceProgressTo(kPreparedPosition);
  view.SetProgress(kPreparedPosition);

  // Held until the run ends; a link there stops the run before anything is
  // changed. A VirtualStore holds only the folders something was written
  // into: they are made where missing.
  const win::HeldFolder& game =
      plan.createFolders ? session.HoldMaking(plan.gameFolder) : session.Hold(plan.gameFolder);
  const win::HeldFolder* scenes =
      plan.createFolders ? &session.HoldMaking(plan.scenesFolder) : session.HoldIfPresent(plan.scenesFolder);
  const win::HeldFolder& package = session.Hold(plan.packageFolder);
  const std::wstring tableFolder = plan.tableSource.empty() ? game.Path() : FolderOfPath(plan.tableSource);
  const RunFolders folders{
      game, scenes, package, session.Hold(tableFolder),
      plan.tableSource.empty() ? Name(kTextTableName) : plan.tableSource.substr(tableFolder.size())};
  // A table far beyond the game's size is no table the run reads: refused
  // before anything is changed.
  if (win::FileSizeIn(folders.tableSource, folders.tableSourceName).value_or(0) > win::kLargestTableFile)
    throw InOutError(ERROR_FILE_TOO_LARGE);
  // Only the start-up's recovery may act on an earlier run's journal.
  if (win::IsFileIn(game, Name(kJournalFileName)))
    throw Error(ErrorKind::PendingJournal, JournalPathIn(plan.gameFolder));
  InstallJournal journal(session, {game, scenes, &package});
  const RunFiles files = NameRunFiles(plan, folders, journal);
  ClearLeftovers(session, folders, files);
  journal.Write(JournalStage::Changing);
  LogFact("installation started; journal: " + win::Utf8ForLog(JournalPathIn(plan.gameFolder)));

  std::int32_t campaignIndex = 0;
  try {
    campaignIndex = EnterCampaignInTextTable(session, plan, folders, files);
    LogWritten(("text table written; campaign number given: " + std::to_string(campaignIndex)).c_str(), folders.game,
               Name(kTextTableName));
  } catch (...) {
    journal.Undo();
    throw;
  }
  view.AdvanceProgressTo(kTableWrittenPosition);
  view.SetProgress(kTableWrittenPosition);

  try {
    InstallScenes(session, folders, files, campaignIndex, view);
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
