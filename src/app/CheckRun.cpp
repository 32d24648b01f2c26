#include "app/CheckRun.h"

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "app/RunLog.h"
#include "base/AsciiCase.h"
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
#include "package/PackageFiles.h"
#include "package/PackageLoading.h"
#include "package/PackageReport.h"
#include "package/core/SceneLayout.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/LogText.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kCheckCaption[] =
    "Pr\xFC"
    "fung";
constexpr char kCheckDone[] =
    "Die Pr\xFC"
    "fung ist beendet. Das Ergebnis steht in:\r\n";

void Finding(const std::string& text) { LogFact("finding: " + text); }

std::string PathFact(const std::wstring& path) { return win::Utf8ForLog(path); }

std::string SizedFact(const std::wstring& path, std::uint64_t size) {
  return PathFact(path) + " (" + std::to_string(size) + " bytes)";
}

// The arguments after the program's name, split as the C runtime splits
// them: blanks between arguments, quotation marks around blanks.
std::vector<std::wstring> Arguments(const std::wstring& commandLine) {
  std::vector<std::wstring> arguments;
  std::size_t at = 0;
  // The program's name: up to the closing quotation mark, or the first blank.
  if (at < commandLine.size() && commandLine[at] == L'"') {
    const std::size_t close = commandLine.find(L'"', 1);
    at = close == std::wstring::npos ? commandLine.size() : close + 1;
  }
  while (at < commandLine.size() && commandLine[at] != L' ' && commandLine[at] != L'\t') ++at;
  while (at < commandLine.size()) {
    while (at < commandLine.size() && (commandLine[at] == L' ' || commandLine[at] == L'\t')) ++at;
    if (at == commandLine.size()) break;
    std::wstring argument;
    bool quoted = false;
    for (; at < commandLine.size() && (quoted || (commandLine[at] != L' ' && commandLine[at] != L'\t')); ++at) {
      if (commandLine[at] == L'"')
        quoted = !quoted;
      else
        argument += commandLine[at];
    }
    arguments.push_back(argument);
  }
  return arguments;
}

bool SameAsciiText(const std::wstring& text, const char* ascii) {
  std::size_t i = 0;
  for (; ascii[i] != '\0'; ++i)
    if (i >= text.size() || FoldAsciiCase(text[i]) != FoldAsciiCase(static_cast<wchar_t>(ascii[i]))) return false;
  return i == text.size();
}

// A journal where a normal start would look for one: reported, not acted on.
void ReportJournal(const std::wstring& folder) {
  const std::wstring journal = JournalPathIn(folder);
  if (fs::IsFileAt(journal))
    Finding("an interrupted installation's journal is there (a normal start would undo or finish it first): " +
            SizedFact(journal, fs::FileSizeAt(journal)));
}

// The names the game's campaign list already holds, looked for among the
// campaign's scene names.
void ReportNamesTheGameHas(const std::string& plainTable, const std::array<std::string, kMaxScenes>& sceneNames) {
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
        Finding("scene name " + std::to_string(n) + " " + QuotedCp1252(entry) +
                " is already in the game's campaign list (line " + std::to_string(line + 1) + " of the table)");
  }
}

// The table as the game reads it, with the campaign entered in memory only.
// Returns the campaign number that would be given, or -1 when it would fail.
std::int32_t CheckTable(const std::wstring& table, const LoadedPackage& package) {
  std::string plain;
  try {
    // Read as the run reads it: through its held folder, no link, no table
    // larger than the run would read.
    fs::Session session;
    const std::string encoded =
        ReadTableFile(session.Hold(FolderOfPath(table)), table.substr(FolderOfPath(table).size()));
    LogFact("text table read: " + SizedFact(table, encoded.size()));
    if (encoded.size() != kTextTableLength)
      Finding("the text table is not " + std::to_string(kTextTableLength) +
              " bytes long; an installation reads and writes exactly that many");
    plain = TranscodeTable(encoded);
  } catch (const std::exception& error) {
    Finding("the text table cannot be read: " + PathFact(table) + ": " + win::DescribeFailure(error));
    return -1;
  }
  LogFact("text table in use: " + std::to_string(PlainContentLength(plain)) + " of " +
          std::to_string(kTextTableLength) + " characters");
  ReportNamesTheGameHas(plain, package.description.sceneNames);
  try {
    const Registration registration =
        RegisterCampaignInText(plain, package.description.sceneNames, UserDecimalSeparator());
    LogFact("room for the campaign's five lines: yes; " + std::to_string(registration.text.size()) + " of " +
            std::to_string(kTextTableLength) + " characters in use after");
    LogFact("campaign number that would be given: " + std::to_string(registration.campaignIndex));
    return registration.campaignIndex;
  } catch (const Error& error) {
    if (error.Kind() == ErrorKind::TextTableFull)
      Finding("the game's text table has no room for the campaign's five lines");
    else if (error.Kind() == ErrorKind::NotAnInteger)
      Finding("the game's campaign list is not as the registration expects (its count is not a whole number: " +
              QuotedCp1252(error.Text()) + "); an installation would fail");
    else
      Finding("the registration would fail: " + win::DescribeFailure(error));
  } catch (const std::exception& error) {
    Finding("the registration would fail: " + win::DescribeFailure(error));
  }
  return -1;
}

// Every file an installation would write, with its size, and what it would remove.
void LogPlan(const GameFileView& files, const LoadedPackage& package, VirtualizationProbe& probe) {
  const std::wstring folder = files.writeFolder;
  const std::wstring scenes = files.WritePath(win::Widen(kScenesFolderName) + L'\\');
  const std::string& campaign = package.description.campaignName;
  const std::uint64_t table = fs::FileSizeAt(files.GameReads(win::Widen(kTextTableName), probe));
  const std::uint64_t sample = fs::FileSizeAt(package.packageFolder + win::Widen(kSampleSceneName));
  LogFact("plan: a normal start first copies text.cod to " +
          SizedFact(files.WritePath(win::Widen(kTextTableBackupName)), table));
  LogFact("plan: journal " + PathFact(JournalPathIn(folder)) + " while the installation runs, removed at its end");
  LogFact("plan: write " + SizedFact(folder + win::Widen(kTextTableName), kTextTableLength));
  LogFact("plan: working files " + PathFact(folder + win::Widen(kWorkingTableName)) + " and " +
          SizedFact(folder + win::Widen(kSampleSceneName), sample) + ", removed at the end");
  for (int n = 0; n < kMaxScenes; ++n) {
    if (!IsNamedScene(package.description.sceneNames[n])) continue;
    const std::uint64_t scene = fs::FileSizeAt(ScenePath(package.packageFolder, campaign, n));
    const std::wstring target = ScenePath(scenes, campaign, n);
    LogFact("plan: write scene " + std::to_string(n) + " " + SizedFact(target, scene) +
            (fs::IsFileAt(target) ? ", replacing the file there (kept aside until the end)" : ""));
  }
  for (int n = 0; n < kMaxScenes; ++n) {
    const std::wstring scene = ScenePath(package.packageFolder, campaign, n);
    if (fs::IsFileAt(scene)) LogFact("plan: remove from the package " + PathFact(scene));
  }
  LogFact("plan: remove from the package " + PathFact(package.packageFolder + win::Widen(kSampleSceneName)));
  LogFact("plan: remove from the package " + PathFact(package.packageFolder + win::Widen(kDescriptionFileName)));
}

void Check(const std::wstring& programFolder) {
  const std::wstring gameFolder = LocateGameFolder();
  if (gameFolder.empty()) {
    Finding("the game was not found; a normal start would end here");
    return;
  }
  SystemVirtualization system;
  const GameFileView files = ViewGameFolder(gameFolder, system);
  ReportJournal(gameFolder);
  if (!files.storeFolder.empty()) ReportJournal(files.storeFolder);
  VersionInfo version;
  version.SetFileName(gameFolder + win::Widen(kGameProgramName));
  const std::string gameVersion = version.ProductVersion();
  LogFact("game version: " + QuotedCp1252(gameVersion));
  if (gameVersion != kExpectedGameVersion)
    Finding("the game's version is not \"1, 0, 0, 5\"; a normal start would warn the player");
  LogGameFileView(files);
  if (files.forThisUserOnly) Finding("a normal installation would go to this Windows user's VirtualStore only");

  const LoadedPackage package = LoadPackage(gameFolder, programFolder);
  LogPackageFacts(package);
  if (package.state == PackageState::PackageMissing) {
    Finding(
        "the package would be refused as damaged (\"Das Package ist besch\xC3\xA4"
        "digt !\")");
    return;
  }
  const bool refused = package.state != PackageState::Ready;
  if (refused)
    Finding(
        "the package would be refused as damaged (\"Das Package ist besch\xC3\xA4"
        "digt !\")");
  const bool installed = CampaignAlreadyInstalled(
      package, [&](const std::wstring& relative) { return files.GameReads(relative, system); });
  if (installed) Finding("the game already has the campaign's scene 0; a normal start would refuse to install");
  // The table is checked for a refused package too: the author learns all at once.
  const std::int32_t campaignIndex = CheckTable(files.GameReads(win::Widen(kTextTableName), system), package);
  if (refused) return;
  LogPlan(files, package, system);
  if (campaignIndex >= 0 && !installed)
    LogFact("check result: the package would install, as campaign number " + std::to_string(campaignIndex));
}

}  // namespace

bool AsksForCheckRun(const std::wstring& commandLine) {
  for (const std::wstring& argument : Arguments(commandLine))
    if (SameAsciiText(argument, "/pruefen") || SameAsciiText(argument, "/check")) return true;
  return false;
}

int RunCheck(const std::wstring& programFolder, RunLog& log) {
  LogFact("check run for the campaign's author: nothing is changed but this log");
  try {
    Check(programFolder);
  } catch (const std::exception& error) {
    Finding("the check stopped: " + win::DescribeFailure(error));
  }
  LogFact("check run ended");
  log.Write();
  win::ShowMessage(win::Widen(kCheckDone) + log.Path(), win::Widen(kCheckCaption), win::MessageIcon::Information);
  return 0;
}

}  // namespace havenlicht
