// What the run, the start's backup and the recovery do with files that are
// not the game's own: a package folder other than the program's, hard links
// under the names they write, a table far beyond the game's size.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "install/InstallScenario.h"
#include "support/Files.h"
#include "support/JournalFixture.h"
#include "support/PathText.h"
#include "support/SilentInstallView.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::WidePath;
using test::WriteBytes;

std::string Utf8(const std::string& path) { return *win::PathToUtf8(WidePath(path)); }

const std::array<std::string, kMaxScenes> kNames = {"Bericht", "", "", "", ""};

// A run cut off after every scene was in place (stage 2), with the package
// it names in `packageFolder`: what the next start finishes. The game lists
// the campaign, as the run left it.
struct CutOffRun {
  test::TempFolder game{"game"};
  test::TempFolder package{"andere"};
  const std::string table = test::TableListing(kNames);
  CutOffRun() {
    test::MakeFolder(game / "Szenes");
    WriteBytes(game / "text.cod", table);
    WriteBytes(game / "text.txt", "the working table");
    WriteBytes(game / "Szenes\\Bericht0.szs", "the installed scene");
    for (const char* name : {"Kartwerk.ini", "Kampagnensample.szs", "Bericht0.szs"})
      WriteBytes(package / name, std::string("another package's ") + name);
    Journal journal;
    journal.stage = JournalStage::InPlace;
    journal.packageFolder = Utf8(package.Path());
    journal.entries = {
        {JournalRole::Working, Utf8(game / "text.txt"), ""},
        {JournalRole::Installed, Utf8(game / "text.cod"), ""},
        {JournalRole::Installed, Utf8(game / "Szenes\\Bericht0.szs"), "", std::nullopt, 19},
        {JournalRole::Package, Utf8(package / "Bericht0.szs"), "", test::MarkOf(package / "Bericht0.szs")},
        {JournalRole::Package, Utf8(package / "Kampagnensample.szs"), "",
         test::MarkOf(package / "Kampagnensample.szs")},
        {JournalRole::Package, Utf8(package / "Kartwerk.ini"), "", test::MarkOf(package / "Kartwerk.ini")}};
    journal.sceneLines.assign(kNames.begin(), kNames.end());
    WriteBytes(game / kJournalFileName, EncodeJournal(journal));
  }
};

// The journal's package folder is not the folder of the running program:
// the game side is finished, the other package stays complete.
TEST(RecoveryPackageTest, AnotherFoldersPackageIsLeftCompleteWhileTheGameSideIsFinished) {
  CutOffRun run;
  test::TempFolder program("programm");
  const test::TreeSnapshot packageBefore = test::SnapshotTree(run.package.Path());

  const RecoveryReport report = RecoverInterruptedInstallation(WidePath(run.game.Path()), WidePath(program.Path()));

  EXPECT_EQ(report.outcome, RecoveryReport::Outcome::Finished);
  EXPECT_FALSE(report.packageRemoved);
  EXPECT_EQ(test::DescribeDifference(packageBefore, test::SnapshotTree(run.package.Path())), "");
  EXPECT_EQ(test::SnapshotTree(run.game.Path()),
            (test::TreeSnapshot{{"text.cod", run.table}, {"Szenes\\Bericht0.szs", "the installed scene"}}));
}

// The same journal started from that package's own folder: its files go, as
// at the end of the run.
TEST(RecoveryPackageTest, ThePackageBesideTheProgramIsRemoved) {
  CutOffRun run;
  WriteBytes(run.package / "Havenlicht.exe", "program");
  const RecoveryReport report = RecoverInterruptedInstallation(WidePath(run.game.Path()), WidePath(run.package.Path()));
  EXPECT_EQ(report.outcome, RecoveryReport::Outcome::Finished);
  EXPECT_TRUE(report.packageRemoved);
  EXPECT_EQ(test::SnapshotTree(run.package.Path()), (test::TreeSnapshot{{"Havenlicht.exe", "program"}}));
}

class HardLinkedRunTest : public testing::Test {
 protected:
  void SetUp() override { WriteBytes(outside / "fremd.txt", kForeign); }
  bool HardLink(const std::string& path) {
    return CreateHardLinkW(WidePath(path).c_str(), WidePath(outside / "fremd.txt").c_str(), nullptr) != FALSE;
  }
  // The run's end: its outcome, or the text of what it threw.
  std::optional<InstallOutcome> Install(const InstallPlan& plan, std::string& error) {
    win::SetMessageSink([](const win::Message&) {});
    test::SilentInstallView view;
    std::optional<InstallOutcome> outcome;
    try {
      outcome = RunInstallation(plan, view);
    } catch (const Error& e) {
      error = win::Narrow(ErrorMessage(e));
    }
    win::SetMessageSink(nullptr);
    return outcome;
  }

  static constexpr char kForeign[] = "a file of someone else's, outside the game";
  test::TempFolder games{"games"};
  test::TempFolder outside{"outside"};
};

// The game's table made a hard link to a file elsewhere: never read as the
// table, so the run stops before it changes anything, as for a link.
TEST_F(HardLinkedRunTest, AHardLinkedTableStopsTheRunBeforeAnythingChanges) {
  test::Setting setting(test::kScenarios[0], games.Path(), "");
  const std::string game = win::Narrow(setting.Plan().gameFolder);
  DeleteFileW(WidePath(game + "text.cod").c_str());
  if (!HardLink(game + "text.cod")) GTEST_SKIP() << "no hard link made here";
  const test::TreeSnapshot gameBefore = setting.Game();
  std::string error;
  EXPECT_EQ(Install(setting.Plan(), error), std::nullopt);
  EXPECT_EQ(error, "I/O-Fehler 4395");
  EXPECT_EQ(test::DescribeDifference(gameBefore, setting.Game()), "");
  EXPECT_EQ(ReadBytes(outside / "fremd.txt"), kForeign);
}

// "textcod.bak" a hard link: the start's backup replaces the name, the file
// elsewhere keeps its bytes.
TEST_F(HardLinkedRunTest, TheStartsBackupOnlyUnlinksAHardLink) {
  test::Setting setting(test::kScenarios[0], games.Path(), "");
  const std::string game = win::Narrow(setting.Plan().gameFolder);
  DeleteFileW(WidePath(game + "textcod.bak").c_str());
  if (!HardLink(game + "textcod.bak")) GTEST_SKIP() << "no hard link made here";
  test::BackUpTable(setting.Plan().gameFolder);
  EXPECT_EQ(ReadBytes(game + "textcod.bak"), ReadBytes(game + "text.cod"));
  EXPECT_EQ(ReadBytes(outside / "fremd.txt"), kForeign);
}

// A table of 2 GiB (sparse): no backup at the start, and the run stops
// before anything changes, with the code of a file too large.
TEST_F(HardLinkedRunTest, ATableFarBeyondTheGamesSizeIsNeitherCopiedNorInstalledInto) {
  test::Setting setting(test::kScenarios[0], games.Path(), "");
  const std::string game = win::Narrow(setting.Plan().gameFolder);
  DeleteFileW(WidePath(game + "textcod.bak").c_str());
  {
    fs::FileHandle table(
        CreateFileW(WidePath(game + "text.cod").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER end;
    end.QuadPart = 2LL << 30;
    ASSERT_TRUE(SetFilePointerEx(table.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(table.Get()));
  }
  test::BackUpTable(setting.Plan().gameFolder);
  EXPECT_FALSE(test::FileExists(game + "textcod.bak"));
  const test::TreeSnapshot packageBefore = setting.Package();
  std::string error;
  EXPECT_EQ(Install(setting.Plan(), error), std::nullopt);
  EXPECT_EQ(error, "I/O-Fehler 223");
  EXPECT_FALSE(test::FileExists(game + kJournalFileName));
  EXPECT_FALSE(test::FileExists(game + "text.txt"));
  EXPECT_EQ(test::DescribeDifference(packageBefore, setting.Package()), "");
  DeleteFileW(WidePath(game + "text.cod").c_str());
}

}  // namespace
}  // namespace havenlicht
