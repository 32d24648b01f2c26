// Havenlicht.log as the real program writes it: what a run records, where
// the file goes, how it stays small, and that it never writes through a
// link. Facts are asserted, not whole lines.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "base/AsciiCase.h"
#include "base/GameFiles.h"
#include "base/Log.h"
#include "base/LogPrivacy.h"
#include "e2e/E2eCommon.h"
#include "e2e/LogLines.h"
#include "install/core/JournalFormat.h"
#include "support/GameFixture.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "version.h"
#include "win/PlayerFolders.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

constexpr char kDamaged[] =
    "Das Package ist besch\xE4"
    "digt ! Eine Installation ist nicht m\xF6glich !";

std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }
std::string Utf8(const std::string& path) { return *win::PathToUtf8(WidePath(path)); }

std::string TemporaryLog() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return NarrowPath(std::wstring(folder, length)) + "Havenlicht.log";
}

class LogE2e : public testing::Test {
 protected:
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
};

TEST_F(LogE2e, AnInstallationRecordsTheSystemTheGameThePackageAndEachStep) {
  PackageContent content;
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  PressOk(program.WaitForMessageBox());
  ASSERT_EQ(program.WaitForExit(), 0u);

  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  ASSERT_FALSE(run.empty());
  EXPECT_TRUE(
      std::regex_match(run[0], std::regex("=== Havenlicht " + std::string(HAVENLICHT_VERSION_TEXT) +
                                          ", started \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d ===")))
      << run[0];
  EXPECT_FACT(run, "Windows: ", "build ");
  EXPECT_FACT(run, "Wine: ");
  // The program runs under the test's own code page (1252 in the default
  // prefix, 1250 under a Polish locale).
  EXPECT_FACT(run, "ANSI code page: " + std::to_string(GetACP()));
  EXPECT_FACT(run, "user interface language: ");
  EXPECT_FACT(run, "display scale: ", " dpi");
  EXPECT_FACT(run, "elevated: ");
  EXPECT_FACT(run, "game folder from the registry", Logged(game.Path()));
  EXPECT_FACT(run, "game version: \"1, 0, 0, 5\"");
  EXPECT_FACT(run, "text table changed in place");
  EXPECT_FACT(run, "description encoding: ASCII");
  EXPECT_FACT(run, "campaign name: \"Nordmeer\"", "line ");
  EXPECT_FACT(run, "scene 1: \"Nebel vor Helgoland\"");
  EXPECT_FACT(run, "package state: ready");
  EXPECT_FACT(run, "campaign number given: ");
  EXPECT_FACT(run, "scene 2 written: ", Logged(game / "Szenes\\Nordmeer2.szs"), "4024 bytes");
  EXPECT_FACT(run, "message shown: [Hinweis] Die Kampagne wurde erfolgreich installiert !");
  EXPECT_FACT(run, "installation finished");
  EXPECT_EQ(run.back(), "run ended");
  // Names and sizes only, never what the files hold.
  const std::string log = LogText(package / "Havenlicht.log");
  // The tests' folders lie in the temporary folder, inside the user's
  // profile: no line names either, each is its placeholder.
  EXPECT_FACT(run, "program folder: %TEMP%\\");
  std::string folded = log;
  for (char& c : folded) c = FoldAsciiCase(c);
  for (const FolderAlias& player : win::PlayerFolders()) {
    std::string folder = player.folder.substr(0, player.folder.find_last_not_of('\\') + 1);
    for (char& c : folder) c = FoldAsciiCase(c);
    EXPECT_EQ(folded.find(folder), std::string::npos) << player.folder;
  }
  for (const std::string& briefing : content.briefings)
    EXPECT_EQ(log.find(briefing.substr(briefing.size() - 12)), std::string::npos) << "a briefing in the log";
}

TEST_F(LogE2e, AFailedInstallationNamesTheFileTheCodeAndTheSystemsText) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  DeleteFileW(win::Widen(package / "Nordmeer1.szs").c_str());
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text, "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n");
  PressOk(box);
  ASSERT_EQ(program.WaitForExit(), 2u);

  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "scene 0 written: ");
  EXPECT_FACT(run, "copying the scenes failed, the game is put back: file operation failed (reading): ",
              Logged(package / "Nordmeer1.szs"), ": error 2 (");
  EXPECT_FACT(run, "message shown: [Fehler] Es ist ein Fehler im Dateisystem aufgetreten");
}

// Refused packages: each names its reason, the value and where it stands.
struct RefusedCase {
  const char* name;
  void (*spoil)(PackageContent& content, const CampaignPackage& package);
  std::vector<std::string> fact;
};

void Remove(const std::string& path) { DeleteFileW(win::Widen(path).c_str()); }

const RefusedCase kRefused[] = {
    {"MissingScene",
     [](PackageContent&, const CampaignPackage& p) { Remove(p / "Nordmeer1.szs"); },
     {"package refused: scene file 1 is missing", "Nordmeer1.szs"}},
    {"MissingDescription",
     [](PackageContent&, const CampaignPackage& p) { Remove(p / "Kartwerk.ini"); },
     {"package refused: the package is incomplete, missing: ", "Kartwerk.ini"}},
    {"MissingSample",
     [](PackageContent&, const CampaignPackage& p) { Remove(p / "Kampagnensample.szs"); },
     {"package refused: the package is incomplete, missing: ", "Kampagnensample.szs"}},
    {"ShortSample",
     [](PackageContent&, const CampaignPackage& p) { WriteBytes(p / "Kampagnensample.szs", "short"); },
     {"package refused: the sample scene is shorter than the 24-byte campaign header", "5 bytes"}},
    {"NameWithColon",
     [](PackageContent&, const CampaignPackage& p) {
       WriteBytes(p / "Kartwerk.ini", "[Kampagnenname]\r\nName=Nord:meer\r\n[Szenes]\r\nAnzahl=0\r\n");
     },
     {"package refused: the campaign name cannot be part of a file name", "\"Nord:meer\"",
      "[Kampagnenname] Name, line 2"}},
    {"MarkerInSceneName",
     [](PackageContent&, const CampaignPackage& p) {
       WriteBytes(p / "Kartwerk.ini",
                  "[Kampagnenname]\r\nName=Nordmeer\r\n[Szenes]\r\nAnzahl=1\r\n; note\r\n"
                  "[Kampagne]\r\nSzene0=Ins [FIGKIND] hinein\r\n");
     },
     {"package refused: scene name 0 holds a marker", "[Kampagne] Szene0, line 7"}},
    {"LetterOutsideTheCodePage",
     [](PackageContent&, const CampaignPackage& p) {
       // UTF-8 without a byte-order mark: a Polish letter.
       WriteBytes(p / "Kartwerk.ini",
                  "[Szenes]\r\nAnzahl=1\r\n[Kampagnenname]\r\nName=Nordmeer\r\n[Kampagne]\r\n"
                  "Szene0=\xC5\x81"
                  "eba\r\n");
     },
     {"package refused: scene name 0 has a character that Windows-1252 lacks, U+0141 (\xC5\x81), shown as ?: "
      "\"?eba\" ([Kampagne] Szene0, line 6)"}},
    {"TooLargeDescription",
     [](PackageContent&, const CampaignPackage& p) { WriteBytes(p / "Kartwerk.ini", std::string(70000, ';')); },
     {"package refused: Kartwerk.ini is larger than 65536 bytes"}},
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedPackageLogE2e : public LogE2e, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPackageLogE2e, TheLogNamesTheCheckTheValueAndTheLine) {
  PackageContent content;
  CampaignPackage package(content);
  GetParam().spoil(content, package);
  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text, kDamaged);
  PressOk(box);
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressCloseBox(main);
  ASSERT_EQ(program.WaitForExit(), 2u);

  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_TRUE(HasFact(run, GetParam().fact)) << Printed(run);
  EXPECT_FACT(run,
              "message shown: [Fehler] Das Package ist besch\xC3\xA4"
              "digt !");
}

INSTANTIATE_TEST_SUITE_P(Packages, RefusedPackageLogE2e, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(LogE2e, ARecoveryAtStartRecordsWhatTheJournalHeldAndWhatWasDone) {
  CampaignPackage package;
  WriteBytes(game / "text.txt", "working table of the cut-off run");
  WriteBytes(game / "Szenes\\Nordmeer0.szs", "half a scene");
  Journal journal;
  journal.stage = JournalStage::Changing;
  journal.packageFolder = Utf8(package.Path());
  journal.entries = {{JournalRole::Working, Utf8(game / "text.txt"), ""},
                     {JournalRole::Installed, Utf8(game / "Szenes\\Nordmeer0.szs"), ""},
                     {JournalRole::Package, Utf8(package / "Kartwerk.ini"), ""}};
  WriteBytes(game / kJournalFileName, EncodeJournal(journal));

  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  PressOk(box);
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Beenden");
  ASSERT_EQ(program.WaitForExit(), 0u);
  EXPECT_FALSE(FileExists(game / "text.txt"));

  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "journal stage: the game was being changed");
  EXPECT_FACT(run, "journal working file: ", Logged(game / "text.txt"), "new in that run");
  EXPECT_FACT(run, "journal game file: ", Logged(game / "Szenes\\Nordmeer0.szs"));
  EXPECT_FACT(run, "journal package file: ", Logged(package / "Kartwerk.ini"));
  EXPECT_FACT(run, "recovery: the interrupted installation was undone", Logged(game / kJournalFileName));
  EXPECT_FACT(run, "message shown: [Hinweis] ");
}

// The check run for authors: its box names the log.
struct CheckBox {
  MessageBoxInfo box;
  DWORD exitCode = 0;
  std::string logPath;  // as the box names it
};

constexpr char kCheckDone[] =
    "Die Pr\xFC"
    "fung ist beendet. Das Ergebnis steht in:\r\n";

// Runs the program with the arguments, expects the one box (caption
// "Prüfung", the verdict's line, then the log's path) and the end, and no
// other window.
CheckBox RunCheck(const CampaignPackage& package, const std::string& arguments) {
  UiProgram program(package.Program(), package.Path(), arguments);
  CheckBox result;
  result.box = program.WaitForMessageBox();
  EXPECT_EQ(result.box.caption,
            "Pr\xFC"
            "fung");
  const std::size_t lead = result.box.text.find(kCheckDone);
  EXPECT_NE(lead, std::string::npos) << result.box.text;
  if (lead != std::string::npos) result.logPath = result.box.text.substr(lead + std::string(kCheckDone).size());
  PressOk(result.box);
  result.exitCode = program.WaitForExit();
  for (const TopWindow& window : program.SeenWindows()) EXPECT_EQ(window.className, "#32770") << window.caption;
  return result;
}

struct CheckArguments {
  const char* name;
  const char* arguments;
};

void PrintTo(const CheckArguments& c, std::ostream* out) { *out << c.name; }

class CheckRunE2e : public LogE2e, public testing::WithParamInterface<CheckArguments> {};

TEST_P(CheckRunE2e, ChangesNoByteOfTheGameOrThePackageAndLogsThePlan) {
  CampaignPackage package;
  WriteBytes(game / "Szenes\\Nordmeer1.szs", "an older scene of that name");
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  const CheckBox check = RunCheck(package, GetParam().arguments);
  EXPECT_EQ(check.logPath, package / "Havenlicht.log");
  // The scene the game has already is a warning: it is replaced.
  EXPECT_EQ(check.box.text.substr(0, check.box.text.find("\r\n")),
            "Das Paket kann installiert werden, die Pr\xFC"
            "fung hat aber Hinweise gefunden.");
  EXPECT_EQ(check.box.icon, BoxIcon::Warning);
  EXPECT_EQ(check.exitCode, 1u);

  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "check run for the campaign's author");
  EXPECT_FACT(run, "game version: \"1, 0, 0, 5\"");
  EXPECT_FACT(run, "room for the campaign's five lines: yes");
  EXPECT_FACT(run, "campaign number that would be given: 2");
  EXPECT_FACT(run, "plan: write ", Logged(game / "text.cod"), "(34001 bytes)");
  // A scene is its package file behind the 24-byte header.
  EXPECT_FACT(run, "plan: write ", Logged(game / "Szenes\\Nordmeer0.szs"), "(4024 bytes)");
  EXPECT_FACT(run, "plan: write ", Logged(game / "Szenes\\Nordmeer1.szs"), "moved aside to ",
              Logged(game / "Szenes\\Nordmeer1.szs.havenlicht-alt"));
  EXPECT_FACT(run, "plan: remove from the package ", Logged(package / "Kartwerk.ini"));
  EXPECT_FACT(run, "warning: scene 1 is already in the game (", Logged(game / "Szenes\\Nordmeer1.szs"),
              "): an installation replaces it");
  EXPECT_FACT(run,
              "message shown: [Pr\xC3\xBC"
              "fung] Das Paket kann installiert werden, die Pr\xC3\xBC"
              "fung hat aber Hinweise gefunden.  Die Pr\xC3\xBC"
              "fung ist beendet.");
  // The check's own lines end with its verdict; the box and the run's end follow.
  ASSERT_GE(run.size(), 3u);
  EXPECT_EQ(run[run.size() - 3],
            "check result: the package would install, as campaign number 2, with 1 warning (exit code 1)");
  EXPECT_EQ(run.back(), "run ended");
}

// A path of the log as the system names it: the player's folders, written
// as placeholders, spelled out again.
std::string Unmasked(const std::string& logged) {
  for (const FolderAlias& alias : win::PlayerFolders())
    if (logged.rfind(alias.alias, 0) == 0)
      return NarrowPath(*win::PathFromUtf8(alias.folder)) + logged.substr(alias.alias.size());
  return NarrowPath(*win::PathFromUtf8(logged));
}

// The check run's plan is what an installation then does: every file it
// writes to stay is there with the size the plan gave it, every file the
// plan writes for the run's own use and every package file it removes are
// gone afterwards.
TEST_F(LogE2e, TheCheckRunsPlanIsWhatTheInstallationThenDoes) {
  CampaignPackage package;
  WriteBytes(game / "Szenes\\Nordmeer1.szs", "an older scene of that name");
  WriteBytes(game / "text.txt", "a working table left behind");
  RunCheck(package, "/pruefen");
  std::vector<std::string> plan;
  for (const std::string& line : LastRun(package / "Havenlicht.log"))
    if (line.rfind("plan: ", 0) == 0) plan.push_back(line);
  ASSERT_GE(plan.size(), 10u);

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  ASSERT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  program.WaitForExit();

  int kept = 0, gone = 0;
  for (const std::string& line : plan) {
    SCOPED_TRACE(line);
    if (line.rfind("plan: remove from the package ", 0) == 0) {
      EXPECT_FALSE(FileExists(Unmasked(line.substr(std::strlen("plan: remove from the package ")))));
      ++gone;
      continue;
    }
    if (line.rfind("plan: write ", 0) != 0) continue;
    const std::size_t sized = line.find(" (");
    const std::string path = Unmasked(line.substr(std::strlen("plan: write "), sized - std::strlen("plan: write ")));
    const std::size_t bytes = std::stoul(line.substr(sized + 2));
    const bool staysAfter =
        line.find("removed at the end") == std::string::npos && line.find("rename it into place") == std::string::npos;
    if (staysAfter) {
      ASSERT_TRUE(FileExists(path));
      EXPECT_EQ(ReadBytes(path).size(), bytes);
      ++kept;
    } else {
      EXPECT_FALSE(FileExists(path));
      ++gone;
    }
    const std::size_t aside = line.find("moved aside to ");
    if (aside != std::string::npos) {
      const std::size_t end = line.find(' ', aside + std::strlen("moved aside to "));
      EXPECT_FALSE(FileExists(
          Unmasked(line.substr(aside + std::strlen("moved aside to "), end - aside - std::strlen("moved aside to ")))));
    }
  }
  // The table and three scenes stay; the working files, the temporary
  // files and the package's files go.
  EXPECT_EQ(kept, 4);
  EXPECT_GE(gone, 9);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CheckRunE2e,
                         testing::Values(CheckArguments{"Pruefen", "/pruefen"}, CheckArguments{"Check", "/check"},
                                         CheckArguments{"UpperCaseAmongOthers", "egal /PRUEFEN \"noch etwas\""}),
                         [](const testing::TestParamInfo<CheckArguments>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LogE2e, TheCheckRunReportsWhatANormalStartWouldRefuseAndStillEndsWithItsBox) {
  PackageContent content;
  content.sceneNames[1] = "Der Vulkan";  // a name the game's list has already
  CampaignPackage package(content);
  Remove(package / "Nordmeer2.szs");
  // An installed campaign's scene, and the names already in the game's list.
  WriteBytes(game / "Szenes\\Nordmeer0.szs", "installed earlier");
  Journal journal;
  journal.packageFolder = Utf8(package.Path());
  journal.entries = {{JournalRole::Working, Utf8(game / "text.txt"), ""}};
  WriteBytes(game / kJournalFileName, EncodeJournal(journal));
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  const CheckBox check = RunCheck(package, "/check");
  EXPECT_EQ(check.box.text.substr(0, check.box.text.find("\r\n")),
            "Das Paket w\xFC"
            "rde abgelehnt.");
  EXPECT_EQ(check.box.icon, BoxIcon::Error);
  EXPECT_EQ(check.exitCode, 2u);

  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "warning: an interrupted installation's journal is there", Logged(game / kJournalFileName));
  EXPECT_FACT(run, "error: the package would be refused: scene file 2 is missing");
  EXPECT_FACT(run, "error: the game already has the campaign's scene 0");
  EXPECT_FACT(run, "room for the campaign's five lines");
  EXPECT_FACT(run,
              "warning: scene name 1 \"Der Vulkan\" is already in the game's campaign list (line 17 of the table)");
  EXPECT_FACT(run, "check result: the package would be refused: 2 errors, 2 warnings (exit code 2)");
  // The refusal is a finding of the check, not the normal start's line.
  EXPECT_FALSE(HasFact(run, {"package refused: "})) << Printed(run);
}

TEST(LogWithoutGameE2e, TheCheckRunWithoutTheGameSaysSoAndChecksThePackage) {
  AppPathsEntry::Remove();
  CampaignPackage package;
  // The drive search has only the package's own drive to walk in the test
  // prefix; no 1602.exe lies there.
  const CheckBox check = RunCheck(package, "/pruefen");
  EXPECT_EQ(check.box.text.substr(0, check.box.text.find("\r\n")),
            "Anno 1602 wurde nicht gefunden. Das Paket selbst wurde gepr\xFC"
            "ft.");
  EXPECT_EQ(check.box.icon, BoxIcon::Warning);
  EXPECT_EQ(check.exitCode, 3u);
  const std::vector<std::string> run = LastRun(package / "Havenlicht.log");
  EXPECT_FACT(run, "registry: no App Paths value for 1602.exe");
  EXPECT_FACT(run, "drive search: ", "folders searched in ");
  EXPECT_FACT(run, "the game was not found (a normal start would end here); the package is checked alone");
  EXPECT_FACT(run, "scene 2: \"Der lange Winter\"");
  EXPECT_FACT(run, "package state: ready");
  EXPECT_FACT(run, "check result: the game was not found; the package itself has no error (0 warnings)");
}

TEST_F(LogE2e, PastTheLimitTheOldestRunsAreDroppedWhole) {
  CampaignPackage package;
  std::string earlier = kUtf8Bom;
  std::vector<std::string> runs;
  for (int i = 0; earlier.size() < kLogLimit + 20000; ++i) {
    runs.push_back(LogLine(RunHeaderLine("1.0.0.1", {2026, 1, 1, 0, 0, i % 60, 60})) +
                   LogLine("old run " + std::to_string(i)) + LogLine(std::string(300, 'x')));
    earlier += runs.back();
  }
  WriteBytes(package / "Havenlicht.log", earlier);

  EXPECT_EQ(RunCheck(package, "/pruefen").exitCode, 0u);

  const std::string log = ReadBytes(package / "Havenlicht.log");
  EXPECT_LE(log.size(), kLogLimit);
  EXPECT_EQ(log.rfind(kUtf8Bom, 0), 0u);
  // What stays of the earlier runs is their end, beginning at a run's header.
  EXPECT_EQ(log.substr(3, std::string(kRunHeaderStart).size()), kRunHeaderStart);
  const std::size_t newRun = log.find("=== Havenlicht " HAVENLICHT_VERSION_TEXT);
  ASSERT_NE(newRun, std::string::npos);
  const std::string kept = log.substr(3, newRun - 3);
  EXPECT_GT(kept.size(), kLogLimit / 2);
  EXPECT_EQ(earlier.substr(earlier.size() - kept.size()), kept);
  EXPECT_NE(kept.find("old run " + std::to_string(runs.size() - 1)), std::string::npos);
  EXPECT_EQ(kept.find("old run 0\r\n"), std::string::npos);
  EXPECT_FACT(LastRun(package / "Havenlicht.log"), "check result: ");
}

// A log file that is a link to a file elsewhere: that file stays as it was,
// and the log becomes a file of the program's own.
TEST_F(LogE2e, ALogThatIsALinkLeavesItsTargetUnchanged) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    CampaignPackage package;
    TempFolder outside("fremd");
    const std::string target = outside / "wichtig.txt";
    const std::string precious = std::string(kUtf8Bom) +
                                 "=== Havenlicht 0.9, started 2026-01-01T00:00:00+01:00 ===\r\n"
                                 "someone else's file\r\n";
    WriteBytes(target, precious);
    const std::string log = package / "Havenlicht.log";
    if (hard) {
      ASSERT_TRUE(CreateHardLinkW(WidePath(log).c_str(), WidePath(target).c_str(), nullptr)) << GetLastError();
    } else if (!MakeSymbolicLink(log, target, false)) {
      GTEST_SKIP() << "no symbolic links here";
    }

    const std::string written = RunCheck(package, "/pruefen").logPath;

    EXPECT_EQ(ReadBytes(target), precious);
    // A hard link is replaced by a log of the program's own; a symbolic link
    // (which Wine follows) may be refused instead, and the log then goes to
    // the temporary folder. Either way the link's target is neither written
    // nor read into the log.
    if (hard) {
      EXPECT_EQ(written, log);
    }
    if (written != log) {
      EXPECT_EQ(written, TemporaryLog());
    }
    const std::string text = ReadBytes(written);
    EXPECT_EQ(text.find("someone else's file"), std::string::npos) << "the link's target was read into the log";
    EXPECT_FACT(LastRun(written), "check result: ");
    if (!hard && ReadBytes(log) == precious) RemoveSymbolicLink(log, false);
  }
}

// scripts/test puts a copy of the program alone into a folder it then mounts
// read-only: P:\readonly-package\. Its log goes to the temporary folder.
TEST_F(LogE2e, AnUnwritablePackageFolderPutsTheLogInTheTemporaryFolder) {
  const std::string folder = "P:\\readonly-package\\";
  if (!FileExists(folder + "Havenlicht.exe"))
    GTEST_SKIP() << "no read-only package folder (scripts/test makes it as root)";
  const std::string temporaryLog = TemporaryLog();
  DeleteFileW(WidePath(temporaryLog).c_str());
  UiProgram program(folder + "Havenlicht.exe", folder, "/pruefen");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.text,
            "Das Paket w\xFC"
            "rde abgelehnt.\r\n"
            "Die Pr\xFC"
            "fung ist beendet. Das Ergebnis steht in:\r\n" +
                temporaryLog);
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 2u);
  EXPECT_FALSE(FileExists(folder + "Havenlicht.log"));
  const std::vector<std::string> run = LastRun(temporaryLog);
  EXPECT_FACT(run, "program folder: " + Logged(folder));
  EXPECT_FACT(run, "log not writable in the program's folder; written to the temporary folder instead");
  EXPECT_FACT(run, "error: the package would be refused: the package is incomplete");
  // The box shows the player where the log is; the log itself names the folder as %TEMP%.
  EXPECT_FACT(run, "message shown: ", "%TEMP%\\Havenlicht.log");
  DeleteFileW(WidePath(temporaryLog).c_str());
}

}  // namespace
}  // namespace havenlicht::test
