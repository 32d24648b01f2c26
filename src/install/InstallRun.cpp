#include "install/InstallRun.h"

#include <windows.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "install/InstallJournal.h"
#include "install/RunPlanning.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/LogText.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr int kPreparedPosition = 1000;
constexpr int kTableWrittenPosition = 2000;
constexpr unsigned kPauseBeforeSuccess = 2000;

// The folders of a run, held by its file session.
struct RunFolders {
  const fs::Folder& game;
  const fs::Folder* scenes;  // nullptr: no scene folder, so no scene can be installed
  const fs::Folder& package;
  // Where the table the game reads lies, and its name there.
  const fs::Folder& tableSource;
  std::wstring tableSourceName;
};

std::wstring Name(const char* name) { return win::Widen(name); }

// One line of the run's log for a file it has just written: its path and size.
void LogWritten(const std::string& what, const std::wstring& path, std::uint64_t size) {
  LogFact(what + ": " + win::Utf8ForLog(path) + " (" + std::to_string(size) + " bytes)");
}

// The names the run makes anew (the backups and the temporary files) are
// the program's own; one left by an earlier run without a journal is junk
// and is removed (the name only) before the journal names it. One that
// cannot be removed, held by another program, stops the run here, before
// anything of the game has changed and before there is a journal to undo.
void ClearLeftovers(const RunFolders& folders, const RunFiles& files) {
  std::vector<std::pair<const fs::Folder*, std::wstring>> names = {{&folders.game, TableBackupTemporaryName()},
                                                                   {&folders.game, NewTableName()}};
  for (const std::wstring* backup : {&files.workingTableBackup, &files.tableBackup, &files.sampleCopyBackup})
    if (!backup->empty()) names.push_back({&folders.game, *backup});
  for (int n = 0; n < kMaxScenes; ++n)
    if (!files.sceneBackups[n].empty()) names.push_back({folders.scenes, files.sceneBackups[n]});
  for (const auto& [folder, name] : names)
    if (folder->Has(name)) folder->Remove(name, fs::ReadOnly::Clear);
}

// A file of the game that the run is about to replace moves aside to its
// backup name; renamed within its folder it needs no room on the drive.
void MoveAside(const fs::Folder& folder, const std::wstring& name, const std::wstring& backup) {
  if (!backup.empty()) folder.Rename(name, backup);
}

// Decode, registration, encode, on the table read once and kept in memory.
// Returns CampaignIndex. The table decoded is the one the game reads; where
// that is not the one the run writes (a protected game folder's table,
// changed in the user's VirtualStore), the run's table is a new file, which
// an undo removes.
std::int32_t EnterCampaignInTextTable(const InstallPlan& plan, const RunFolders& folders, const RunFiles& files) {
  MoveAside(folders.game, Name(kWorkingTableName), files.workingTableBackup);
  const std::string table = ReadTableFile(folders.tableSource, folders.tableSourceName);
  const std::string decoded = TranscodeTable(table);
  WriteTableFile(folders.game, Name(kWorkingTableName), decoded, TargetKind::WorkingFile);
  const Registration registration = RegisterCampaign(folders.game, decoded, plan.sceneNames);
  // The table's bytes kept in its backup: written beside it, flushed and
  // only then given the name the journal names, so a backup under that name
  // is always whole, and the game never finds its table missing.
  if (!files.tableBackup.empty()) {
    const bool sameTable =
        &folders.tableSource == &folders.game && fs::SamePath(folders.tableSourceName, Name(kTextTableName));
    folders.game.Replace(files.tableBackup, sameTable ? table : ReadTableFile(folders.game, Name(kTextTableName)),
                         {TableBackupTemporaryName()});
  }
  WriteTableFile(folders.game, Name(kTextTableName), TranscodeTable(registration.text), TargetKind::GameFile,
                 NewTableName());
  return registration.campaignIndex;
}

// Each scene in one pass: the header, then the package scene, streamed; the
// package is only read. The header comes from the sample's copy in the game
// folder. The scenes are flushed together once all are written, before the
// journal says they are in place.
void InstallScenes(const RunFolders& folders, const RunFiles& files, std::int32_t campaignIndex, InstallView& view) {
  MoveAside(folders.game, Name(kSampleSceneName), files.sampleCopyBackup);
  fs::File sample = folders.game.CopyNew(folders.package, Name(kSampleSceneName), Name(kSampleSceneName));
  LogWritten("sample scene copied", sample.Path(), sample.Written());
  std::optional<std::string> installedHeader;
  std::vector<fs::File> written;
  for (int n = 0; n < kMaxScenes; ++n) {
    if (files.scenes[n].empty()) continue;
    if (!folders.scenes)
      throw fs::FileError(fs::FileOp::Hold, folders.game.Path() + Name(kScenesFolderName) + L'\\',
                          ERROR_PATH_NOT_FOUND);
    // The header from the sample's copy in the game folder, read back
    // through the copy's own handle.
    if (!installedHeader)
      installedHeader = ComposeInstalledScene(sample.ReadAt(0, kCampaignHeaderSize), {}, campaignIndex);
    MoveAside(*folders.scenes, files.scenes[n], files.sceneBackups[n]);
    written.push_back(folders.scenes->CopyNew(folders.package, files.scenes[n], files.scenes[n], *installedHeader));
    LogWritten("scene " + std::to_string(n) + " written", written.back().Path(), written.back().Written());
    view.SetProgress(ProgressAfterScene(n));
    view.ShowSceneInstalled(n);
  }
  sample.Close();
  for (fs::File& scene : written) {
    scene.Flush();
    scene.Close();
  }
}

}  // namespace

InstallOutcome RunInstallation(const InstallPlan& plan, InstallView& view, const fs::Patience& patience) {
  fs::Session session(patience);
  view.HideBriefing();
  view.ShowProgress();
  view.AdvanceProgressTo(kPreparedPosition);
  view.SetProgress(kPreparedPosition);

  // Held until the run ends; a link there stops the run before anything is
  // changed. A VirtualStore holds only the folders something was written
  // into: they are made where missing.
  const fs::Folder& game = plan.createFolders ? session.HoldMaking(plan.gameFolder) : session.Hold(plan.gameFolder);
  const fs::Folder* scenes =
      plan.createFolders ? &session.HoldMaking(plan.scenesFolder) : session.HoldIfPresent(plan.scenesFolder);
  const fs::Folder& package = session.Hold(plan.packageFolder);
  const std::wstring tableFolder = plan.tableSource.empty() ? game.Path() : FolderOfPath(plan.tableSource);
  const RunFolders folders{
      game, scenes, package, session.Hold(tableFolder),
      plan.tableSource.empty() ? Name(kTextTableName) : plan.tableSource.substr(tableFolder.size())};
  // A table far beyond the game's size is no table the run reads: refused
  // before anything is changed.
  const std::uint64_t tableSize = folders.tableSource.SizeOf(folders.tableSourceName).value_or(0);
  if (tableSize > kLargestTableFile)
    throw fs::FileError(fs::FileOp::Read, folders.tableSource.Path() + folders.tableSourceName, ERROR_FILE_TOO_LARGE);
  // Every file the run will write, with the backups of those that are there
  // now, and the package that goes at the end: named in the journal before
  // the run changes anything.
  PlannedRun planned = PlanRun(plan, {&game, scenes, &package}, tableSize);
  const RunFiles files = planned.files;
  InstallJournal journal({game, scenes, &package}, std::move(planned.journal));
  // The journal is this run's from here on: a journal that is there
  // already (an earlier run's, or one going on) stops the run before it
  // changes anything, and no other run clears this one's files.
  journal.Claim();
  ClearLeftovers(folders, files);
  journal.Write(JournalStage::Changing);
  LogFact("installation started; journal: " + win::Utf8ForLog(JournalPathIn(plan.gameFolder)));

  std::int32_t campaignIndex = 0;
  try {
    campaignIndex = EnterCampaignInTextTable(plan, folders, files);
    LogWritten("text table written; campaign number given: " + std::to_string(campaignIndex),
               folders.game.Path() + Name(kTextTableName), kTextTableLength);
  } catch (...) {
    journal.Undo();
    throw;
  }
  view.AdvanceProgressTo(kTableWrittenPosition);
  view.SetProgress(kTableWrittenPosition);

  try {
    InstallScenes(folders, files, campaignIndex, view);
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
