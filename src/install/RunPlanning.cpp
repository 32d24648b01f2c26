#include "install/RunPlanning.h"

#include <windows.h>

#include <optional>

#include "base/Error.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "install/InstallJournal.h"
#include "package/PackageFiles.h"
#include "package/core/SceneLayout.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::wstring Name(const char* name) { return win::Widen(name); }

// The journal holds paths as UTF-8; a path that is no well-formed UTF-16
// (an unpaired surrogate, which Windows allows in names) could not come
// back the same, so the run refuses it before it changes anything.
std::string Utf8Path(const std::wstring& path) {
  std::optional<std::string> utf8 = win::PathToUtf8(path);
  if (!utf8) throw InOutError(ERROR_NO_UNICODE_TRANSLATION);
  return std::move(*utf8);
}

// Builds the plan entry by entry, in the order the run takes the files.
class Planner {
 public:
  Planner(const InstallPlan& plan, const PlanFolders& folders, PlannedRun& planned)
      : folders_(folders),
        planned_(planned),
        gameFolder_(folders.game ? folders.game->Path() : plan.gameFolder),
        scenesFolder_(folders.scenes ? folders.scenes->Path() : plan.scenesFolder) {
    Utf8Path(gameFolder_);
    planned.journal.packageFolder = Utf8Path(folders.package ? folders.package->Path() : plan.packageFolder);
  }

  // A file the run writes in the game folder or its scene folder, with the
  // size it will have. When one is there now, its content is kept under the
  // returned backup name until the run completes.
  std::wstring Expect(JournalRole role, bool inScenes, const std::wstring& name, std::optional<std::uint64_t> size,
                      std::optional<std::uint64_t> sizeInPlace = std::nullopt) {
    const fs::Folder* folder = inScenes ? folders_.scenes : folders_.game;
    const std::wstring& path = inScenes ? scenesFolder_ : gameFolder_;
    const std::wstring backup = folder && folder->Has(name) ? BackupNameFor(name) : std::wstring();
    const std::string utf8 = Utf8Path(path + name);
    planned_.journal.entries.push_back(
        {role, utf8, backup.empty() ? std::string() : Utf8Path(path + backup), std::nullopt, sizeInPlace});
    if (size) planned_.sizes[utf8] = *size;
    return backup;
  }

  // A file the run makes in the game folder and renames into place.
  void ExpectTemporary(const std::wstring& name, std::uint64_t size) {
    Expect(JournalRole::Working, false, name, size);
    planned_.temporaries.insert(planned_.journal.entries.back().path);
  }

  // A file of the package, removed when everything is in place: recorded
  // with its identity and size as they are now (none where it is not
  // there), and removed only while it is still that file.
  void ExpectPackageFile(const std::wstring& name, const std::optional<fs::EntryFacts>& facts) {
    std::optional<FileMark> identity;
    if (facts) identity = FileMark{facts->id.volume, facts->id.index, facts->size};
    planned_.journal.entries.push_back(
        {JournalRole::Package, planned_.journal.packageFolder + Utf8Path(name), {}, identity});
  }

 private:
  const PlanFolders& folders_;
  PlannedRun& planned_;
  std::wstring gameFolder_, scenesFolder_;
};

std::string SizeText(const std::map<std::string, std::uint64_t>& sizes, const std::string& path) {
  const auto size = sizes.find(path);
  return size == sizes.end() ? "" : " (" + std::to_string(size->second) + " bytes)";
}

}  // namespace

InstallPlan InstallPlanFor(const GameFileView& files, const LoadedPackage& package, VirtualizationProbe& probe) {
  InstallPlan plan;
  plan.gameFolder = files.writeFolder;
  plan.packageFolder = package.packageFolder;
  plan.scenesFolder = files.WritePath(Name(kScenesFolderName) + L'\\');
  plan.tableSource = files.GameReads(Name(kTextTableName), probe);
  plan.createFolders = files.writeFolder != files.gameFolder;
  plan.campaignName = package.description.campaignName;
  plan.sceneNames = package.description.sceneNames;
  return plan;
}

std::wstring TableBackupTemporaryName() { return BackupNameFor(Name(kTextTableName)) + Name(kBackupTemporarySuffix); }
std::wstring NewTableName() { return Name(kTextTableName) + Name(kNewTableSuffix); }

PlannedRun PlanRun(const InstallPlan& plan, const PlanFolders& folders, std::uint64_t tableSize) {
  PlannedRun planned;
  RunFiles& files = planned.files;
  Planner planner(plan, folders, planned);
  files.workingTableBackup = planner.Expect(JournalRole::Working, false, Name(kWorkingTableName), kTextTableLength);
  files.tableBackup = planner.Expect(JournalRole::Installed, false, Name(kTextTableName), kTextTableLength);
  // The backup is written under this name and renamed once it is flushed;
  // the temporary files have names of their own, so that the journal can
  // name them before they exist.
  planner.ExpectTemporary(TableBackupTemporaryName(), tableSize);
  planner.ExpectTemporary(NewTableName(), kTextTableLength);
  // Each package file looked at once: its size for the file it becomes,
  // its identity for its removal at the end.
  const auto packageFacts = [&](const std::wstring& name) {
    return folders.package ? folders.package->FactsOf(name) : std::nullopt;
  };
  const std::optional<fs::EntryFacts> sample = packageFacts(Name(kSampleSceneName));
  files.sampleCopyBackup = planner.Expect(JournalRole::Working, false, Name(kSampleSceneName),
                                          sample ? std::optional<std::uint64_t>(sample->size) : std::nullopt);
  std::array<std::optional<fs::EntryFacts>, kMaxScenes> packageScenes;
  for (int n = 0; n < kMaxScenes; ++n) packageScenes[n] = packageFacts(ScenePath({}, plan.campaignName, n));
  for (int n = 0; n < kMaxScenes; ++n) {
    if (!IsNamedScene(plan.sceneNames[n])) continue;
    files.scenes[n] = ScenePath({}, plan.campaignName, n);
    // Once in place, a scene is its package file behind the campaign header.
    std::optional<std::uint64_t> sizeInPlace;
    if (packageScenes[n]) sizeInPlace = packageScenes[n]->size + kCampaignHeaderSize;
    files.sceneBackups[n] = planner.Expect(JournalRole::Installed, true, files.scenes[n], sizeInPlace, sizeInPlace);
  }
  for (int n = 0; n < kMaxScenes; ++n) planner.ExpectPackageFile(ScenePath({}, plan.campaignName, n), packageScenes[n]);
  planner.ExpectPackageFile(Name(kSampleSceneName), sample);
  planner.ExpectPackageFile(Name(kDescriptionFileName), packageFacts(Name(kDescriptionFileName)));
  const std::array<std::string, kMaxScenes> lines = CampaignLines(plan.sceneNames);
  planned.journal.sceneLines.assign(lines.begin(), lines.end());
  return planned;
}

PlannedRun PlanInstallation(const InstallPlan& plan) {
  fs::Session session;
  PlanFolders folders;
  folders.game = session.HoldIfPresent(plan.gameFolder);
  if (folders.game) folders.scenes = session.HoldIfPresent(plan.scenesFolder);
  folders.package = session.HoldIfPresent(plan.packageFolder);
  const std::wstring table = plan.tableSource.empty() ? plan.gameFolder + Name(kTextTableName) : plan.tableSource;
  return PlanRun(plan, folders, fs::FileSizeAt(table));
}

std::vector<std::string> DescribePlan(const PlannedRun& planned, const std::string& journalPath) {
  std::vector<std::string> lines;
  lines.push_back("plan: journal " + journalPath + ", held while the installation runs and removed at its end");
  for (const JournalEntry& entry : planned.journal.entries) {
    const std::string size = SizeText(planned.sizes, entry.path);
    const std::string kept =
        entry.backup.empty() ? "" : "; the file there now is moved aside to " + entry.backup + " until the end";
    switch (entry.role) {
      case JournalRole::Installed:
        lines.push_back("plan: write " + entry.path + size + kept);
        break;
      case JournalRole::Working:
        if (planned.temporaries.count(entry.path))
          lines.push_back("plan: write " + entry.path + size + " and rename it into place");
        else
          lines.push_back("plan: write " + entry.path + size + ", removed at the end" + kept +
                          (entry.backup.empty() ? "" : ", then removed too"));
        break;
      case JournalRole::Package:
        // A package file that is not there now is not the run's to remove.
        if (entry.identity) lines.push_back("plan: remove from the package " + entry.path);
        break;
    }
  }
  std::string entered = "plan: enter in the game's campaign list:";
  for (const std::string& line : planned.journal.sceneLines) entered += " " + QuotedCp1252(line);
  lines.push_back(entered);
  return lines;
}

}  // namespace havenlicht
