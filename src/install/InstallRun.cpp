#include "install/InstallRun.h"

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "install/InstallJournal.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr int kPreparedPosition = 1000;
constexpr int kTableWrittenPosition = 2000;
constexpr int kFirstScenePosition = 3000;
constexpr int kPositionPerScene = 1000;
constexpr unsigned kPauseBeforeSuccess = 2000;

std::optional<std::string> TryRead(const std::wstring& path) {
  try {
    return win::ReadWholeFile(path, win::Sharing::Read);
  } catch (const InOutError&) {
    return std::nullopt;
  }
}

// Decode, registration, encode. Returns CampaignIndex. A stop after the
// decode removes the working file again, so that a stopped run leaves the
// game folder as it was (the table itself is replaced whole or not at all).
std::int32_t EnterCampaignInTextTable(const InstallPlan& plan, InstallJournal& journal) {
  const std::wstring table = plan.gameFolder + L"text.cod";
  const std::wstring source = plan.tableSource.empty() ? table : plan.tableSource;
  // A table written where there was none (the user's VirtualStore copy of a
  // protected game's table) is the run's own: a rollback removes it.
  if (source == table || win::IsFile(table))
    journal.KeepTextTable(table, TryRead(table));
  else
    journal.KeepBeforeWriting(table);
  TranscodeTextTable(source, plan.gameFolder + L"text.txt", TargetKind::WorkingFile);
  try {
    const std::int32_t campaignIndex = RegisterCampaign(plan.gameFolder, plan.sceneNames);
    TranscodeTextTable(plan.gameFolder + L"Text.txt", table);
    return campaignIndex;
  } catch (...) {
    win::DeleteWorkingFile(plan.gameFolder + L"text.txt");
    throw;
  }
}

void InstallScenes(const InstallPlan& plan, std::int32_t campaignIndex, InstallJournal& journal, InstallView& view) {
  // The installed scenes' common start: the package sample's header with the
  // campaign's index, read once, at the first scene. The sample is read
  // where it lies; a copy of it in the game folder would only have to be
  // deleted again. A sample that cannot be read is a failure of this stage.
  const std::wstring packageSample = plan.packageFolder + win::Widen(kSampleSceneName);
  std::optional<std::string> installedHeader;
  for (int n = 0; n < 5; ++n) {
    if (!IsNamedScene(plan.sceneNames[n])) continue;
    if (!installedHeader)
      installedHeader = ComposeInstalledScene(
          win::ReadFileRange(packageSample, 0, kCampaignHeaderSize, win::Sharing::Read), {}, campaignIndex);
    const std::wstring installed = ScenePath(plan.scenesFolder, plan.campaignName, n);
    journal.KeepBeforeWriting(installed);
    win::WritePrefixedCopy(ScenePath(plan.packageFolder, plan.campaignName, n), installed, *installedHeader);
    view.SetProgress(kFirstScenePosition + kPositionPerScene * n);
    view.ShowSceneInstalled(n);
  }
}

void RemoveWorkingFilesAndPackage(const InstallPlan& plan) {
  win::DeleteWorkingFile(plan.gameFolder + win::Widen(kSampleSceneName));
  win::DeleteWorkingFile(plan.gameFolder + L"Text.txt");
  for (int n = 0; n < 5; ++n) win::DeleteFileIfPresent(ScenePath(plan.packageFolder, plan.campaignName, n));
  win::DeleteFileIfPresent(plan.packageFolder + win::Widen(kSampleSceneName));
  win::DeleteFileIfPresent(plan.packageFolder + win::Widen(kDescriptionFileName));
}

}  // namespace

InstallOutcome RunInstallation(const InstallPlan& plan, InstallView& view) {
  InstallJournal journal;

  view.HideBriefing();
  view.ShowProgress();
  view.AdvanceProgressTo(kPreparedPosition);
  view.SetProgress(kPreparedPosition);

  if (plan.createFolders) {
    win::CreateFolders(plan.gameFolder);
    win::CreateFolders(plan.scenesFolder);
  }
  const std::int32_t campaignIndex = EnterCampaignInTextTable(plan, journal);
  view.AdvanceProgressTo(kTableWrittenPosition);
  view.SetProgress(kTableWrittenPosition);

  journal.KeepTemporary(plan.gameFolder + L"Text.txt");
  try {
    InstallScenes(plan, campaignIndex, journal, view);
  } catch (const std::exception&) {
    journal.Rollback();
    return InstallOutcome::SceneCopyFailed;
  }
  journal.Settle();

  RemoveWorkingFilesAndPackage(plan);
  view.Pause(kPauseBeforeSuccess);
  return InstallOutcome::Installed;
}

}  // namespace havenlicht
