#include "app/CheckRun.h"

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "app/CheckVerdict.h"
#include "app/RunLog.h"
#include "base/Error.h"
#include "base/GameFiles.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "fs/ByPath.h"
#include "fs/Session.h"
#include "game/GameFileView.h"
#include "game/GameFolderLookup.h"
#include "game/SystemVirtualization.h"
#include "game/VersionInfo.h"
#include "install/InstallJournal.h"
#include "install/RunPlanning.h"
#include "package/PackageFiles.h"
#include "package/PackageLoading.h"
#include "package/PackageReport.h"
#include "package/PackageReview.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/LogText.h"
#include "win/MessageBox.h"
#include "win/StandardOutput.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kCheckCaption[] =
    "Pr\xFC"
    "fung";
constexpr char kCheckDone[] =
    "Die Pr\xFC"
    "fung ist beendet. Das Ergebnis steht in:\r\n";

std::string PathFact(const std::wstring& path) { return win::Utf8ForLog(path); }

std::string SizedFact(const std::wstring& path, std::uint64_t size) {
  return PathFact(path) + " (" + std::to_string(size) + " bytes)";
}

// The check's findings: each logged as it is found ("error: ..." or
// "warning: ..."), counted for the verdict, and kept for standard output.
class CheckRecord {
 public:
  void Add(const Finding& finding) {
    const bool error = finding.severity == FindingSeverity::Error;
    (error ? tally.errors : tally.warnings) += 1;
    lines.push_back((error ? "error: " : "warning: ") + finding.text);
    LogFact(lines.back());
  }
  void Add(const Findings& findings) {
    for (const Finding& finding : findings) Add(finding);
  }
  void Error(std::string text) { Add({FindingSeverity::Error, std::move(text)}); }
  void Warning(std::string text) { Add({FindingSeverity::Warning, std::move(text)}); }

  CheckTally tally;
  std::vector<std::string> lines;
};

// A journal where a normal start would look for one: reported, not acted on.
void ReportJournal(const std::wstring& folder, CheckRecord& record) {
  const std::wstring journal = JournalPathIn(folder);
  if (fs::IsFileAt(journal))
    record.Warning("an interrupted installation's journal is there (a normal start would undo or finish it first): " +
                   SizedFact(journal, fs::FileSizeAt(journal)));
}

// The names the game's campaign list already holds, looked for among the
// campaign's scene names.
void ReportNamesTheGameHas(const std::string& plainTable, const std::array<std::string, kMaxScenes>& sceneNames,
                           CheckRecord& record) {
  const std::vector<std::string> lines = SplitLines(plainTable);
  bool inside = false;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines[line].find(kCampaignMarker) != std::string::npos) {
      inside = true;
      continue;
    }
    if (lines[line].find(kFollowingMarker) != std::string::npos) break;
    if (!inside) continue;
    const std::string entry = TrimControls(lines[line]);
    for (int n = 0; n < kMaxScenes; ++n)
      if (IsNamedScene(sceneNames[n]) && TrimControls(sceneNames[n]) == entry)
        record.Warning("scene name " + std::to_string(n) + " " + QuotedCp1252(entry) +
                       " is already in the game's campaign list (line " + std::to_string(line + 1) + " of the table)");
  }
}

// The table as the game reads it, with the campaign entered in memory only.
// Returns the campaign number that would be given, or -1 when it would fail.
std::int32_t CheckTable(const std::wstring& table, const LoadedPackage& package, CheckRecord& record) {
  std::string plain;
  try {
    // Read as the run reads it: through its held folder, no link, no table
    // larger than the run would read.
    fs::Session session;
    const std::string encoded =
        ReadTableFile(session.Hold(FolderOfPath(table)), table.substr(FolderOfPath(table).size()));
    LogFact("text table read: " + SizedFact(table, encoded.size()));
    // A shorter table is filled up as it always was; a longer one loses its end.
    if (encoded.size() > kTextTableLength)
      record.Warning("the text table is longer than " + std::to_string(kTextTableLength) +
                     " bytes; an installation keeps only that many and drops the rest");
    plain = TranscodeTable(encoded);
  } catch (const std::exception& error) {
    record.Error("the text table cannot be read: " + PathFact(table) + ": " + win::DescribeFailure(error));
    return -1;
  }
  LogFact("text table in use: " + std::to_string(PlainContentLength(plain)) + " of " +
          std::to_string(kTextTableLength) + " characters");
  ReportNamesTheGameHas(plain, package.description.sceneNames, record);
  try {
    const Registration registration =
        RegisterCampaignInText(plain, package.description.sceneNames, UserDecimalSeparator());
    LogFact("room for the campaign's five lines: yes; " + std::to_string(registration.text.size()) + " of " +
            std::to_string(kTextTableLength) + " characters in use after");
    LogFact("campaign number that would be given: " + std::to_string(registration.campaignIndex));
    return registration.campaignIndex;
  } catch (const Error& error) {
    if (error.Kind() == ErrorKind::TextTableFull)
      record.Error("the game's text table has no room for the campaign's five lines");
    else if (error.Kind() == ErrorKind::NotAnInteger)
      record.Error("the game's campaign list is not as the registration expects (its count is not a whole number: " +
                   QuotedCp1252(error.Text()) + "); an installation would fail");
    else
      record.Error("the registration would fail: " + win::DescribeFailure(error));
  } catch (const std::exception& error) {
    record.Error("the registration would fail: " + win::DescribeFailure(error));
  }
  return -1;
}

// The plan an installation would carry out now, from the function the run
// itself carries out (install/RunPlanning.h): every file it would write with
// its size, every file it would keep aside, every temporary name, every file
// of the package it would remove. The start's backup of the table comes
// first, as a normal start makes it.
void LogPlan(const GameFileView& files, const LoadedPackage& package, VirtualizationProbe& probe) {
  const std::wstring table = files.GameReads(win::Widen(kTextTableName), probe);
  LogFact("plan: a normal start first copies " + PathFact(table) + " to " +
          SizedFact(files.WritePath(win::Widen(kTextTableBackupName)), fs::FileSizeAt(table)));
  const PlannedRun planned = PlanInstallation(InstallPlanFor(files, package, probe));
  for (const std::string& line : DescribePlan(planned, PathFact(JournalPathIn(files.writeFolder)))) LogFact(line);
}

// The package's own findings; returns whether a normal start would refuse it.
bool CheckPackageItself(const LoadedPackage& package, CheckRecord& record) {
  LogPackageFacts(package, RefusalLines::Omitted);
  record.Add(ReviewPackage(package));
  return package.state != PackageState::Ready;
}

// The campaign's scenes the game already has: scene 0 makes a normal start
// refuse; another is replaced by an installation.
bool ReportScenesInTheGame(const GameFileView& files, const LoadedPackage& package, VirtualizationProbe& probe,
                           CheckRecord& record) {
  // Scene n where the game reads it.
  const auto inGame = [&](int n) {
    return files.GameReads(ScenePath(win::Widen(kScenesFolderName) + L'\\', package.description.campaignName, n),
                           probe);
  };
  const bool installed =
      CampaignAlreadyInstalled(package, [&](const std::wstring& relative) { return files.GameReads(relative, probe); });
  if (installed)
    record.Error("the game already has the campaign's scene 0 (" + PathFact(inGame(0)) +
                 "); a normal start would refuse to install");
  if (!package.campaignNameSafe || package.state == PackageState::PackageMissing) return installed;
  for (int n = 1; n < kMaxScenes; ++n) {
    if (IsNamedScene(package.description.sceneNames[n]) && fs::IsFileAt(inGame(n)))
      record.Warning("scene " + std::to_string(n) + " is already in the game (" + PathFact(inGame(n)) +
                     "): an installation replaces it");
  }
  return installed;
}

void Check(const std::wstring& programFolder, CheckRecord& record) {
  CheckTally& tally = record.tally;
  const std::wstring gameFolder = LocateGameFolder();
  tally.gameFound = !gameFolder.empty();
  if (!tally.gameFound) {
    // A build machine has no game: the package is checked all the same.
    LogFact("the game was not found (a normal start would end here); the package is checked alone");
    tally.refused = CheckPackageItself(LoadPackageAlone(programFolder), record);
    return;
  }
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(gameFolder, system);
  ReportJournal(gameFolder, record);
  if (!files.storeFolder.empty()) ReportJournal(files.storeFolder, record);
  VersionInfo version;
  version.SetFileName(gameFolder + win::Widen(kGameProgramName));
  const std::string gameVersion = version.ProductVersion();
  LogFact("game version: " + QuotedCp1252(gameVersion));
  if (gameVersion != kExpectedGameVersion)
    record.Warning("the game's version is not \"1, 0, 0, 5\"; a normal start would warn the player");
  LogGameFileView(files);
  if (files.forThisUserOnly) record.Warning("a normal installation would go to this Windows user's VirtualStore only");

  const LoadedPackage package = LoadPackage(gameFolder, programFolder);
  tally.refused = CheckPackageItself(package, record);
  if (package.state == PackageState::PackageMissing) return;
  tally.refused = ReportScenesInTheGame(files, package, system, record) || tally.refused;
  // The table is checked for a refused package too: the author learns all at once.
  const std::int32_t campaignIndex = CheckTable(files.GameReads(win::Widen(kTextTableName), system), package, record);
  if (tally.refused) return;
  LogPlan(files, package, system);
  tally.campaignNumber = campaignIndex;
}

}  // namespace

int RunCheck(const std::wstring& programFolder, RunLog& log, bool quiet) {
  // Taken first, while nothing else has touched the console.
  win::StandardOutput output;
  LogFact(std::string("check run for the campaign's author") + (quiet ? ", quiet" : "") +
          ": nothing is changed but this log");
  CheckRecord record;
  try {
    Check(programFolder, record);
  } catch (const std::exception& error) {
    record.tally.stopped = win::DescribeFailure(error);
  } catch (...) {
    record.tally.stopped = "an unknown error";
  }
  const CheckVerdict verdict = JudgeCheck(record.tally);
  record.lines.push_back(ResultLine(verdict, record.tally));
  LogFact(record.lines.back());
  log.Write();
  if (quiet) {
    for (const std::string& line : record.lines) output.WriteLine(line);
  } else {
    win::ShowMessage(win::Widen(std::string(VerdictText(verdict)) + "\r\n" + kCheckDone) + log.Path(),
                     win::Widen(kCheckCaption), VerdictIcon(verdict));
  }
  return static_cast<int>(ExitCodeOf(verdict));
}

}  // namespace havenlicht
