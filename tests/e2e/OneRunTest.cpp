// One run at a time: a second start while the program runs changes nothing
// and leaves the running installation alone; a journal that another
// installation holds is never taken for an interrupted one; a journal that
// was not this program's run never costs the package a file, and never makes
// the start report a campaign as installed that the game does not list.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/GameFiles.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "e2e/LogLines.h"
#include "install/core/JournalFormat.h"
#include "support/GameFixture.h"
#include "support/JournalFixture.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "ui/WindowTexts.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

std::string Utf8(const std::string& path) { return *win::PathToUtf8(WidePath(path)); }

// How many runs the log holds.
size_t RunsInLog(const std::string& log) {
  if (!FileExists(log)) return 0;
  const std::string text = ReadBytes(log);
  size_t runs = 0;
  for (size_t at = text.find(kRunHeaderStart); at != std::string::npos; at = text.find(kRunHeaderStart, at + 1)) ++runs;
  return runs;
}

// A package whose scenes are large, so that its installation takes a while.
struct LargePackage {
  LargePackage() {
    for (size_t n = 0; n < content.briefings.size(); ++n)
      WriteBytes(package / (content.campaignName + std::to_string(n) + ".szs"),
                 MakeScene(content.briefings[n], 2000000));
  }
  PackageContent content;
  CampaignPackage package{content};
};

TEST(OneRunE2e, ASecondStartDuringARunChangesNothingAndTheRunEndsInstalled) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  LargePackage large;
  const CampaignPackage& package = large.package;
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  UiProgram first(package.Program(), package.Path());
  HWND main = first.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  WaitUntil([&] { return FileExists(game / kJournalFileName); }, "the installation's journal");

  // Started again from the package while the run copies the scenes.
  UiProgram second(package.Program(), package.Path());
  EXPECT_EQ(second.WaitForExit(), kAnotherInstance);
  EXPECT_TRUE(second.SeenWindows().empty()) << "the second start showed a window of its own";

  MessageBoxInfo box = first.WaitForMessageBox();
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  EXPECT_EQ(first.WaitForExit(), 0u);
  ExpectCompleteInstallation(game, package, large.content, packageBefore, oldTable);
  EXPECT_FALSE(FileExists(game / kJournalFileName));
  // The second start wrote not even the log.
  EXPECT_EQ(RunsInLog(package / "Havenlicht.log"), 1u);
}

TEST(OneRunE2e, TwoStartsAtOnceGiveOneWindowAndOneInstallation) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  const PackageContent content;
  CampaignPackage package(content);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  std::vector<std::unique_ptr<UiProgram>> starts;
  for (int i = 0; i < 2; ++i) starts.push_back(std::make_unique<UiProgram>(package.Program(), package.Path()));
  // One of them ends at once, having found the other; the other shows its window.
  HWND main = nullptr;
  int running = -1;
  WaitUntil(
      [&] {
        for (int i = 0; i < 2; ++i) {
          if (HWND found = FindTopWindow(kMainCaption, starts[i]->ProcessId(), kMainClientSize)) {
            main = found;
            running = i;
          }
        }
        return main != nullptr;
      },
      "the main window of one of the two starts");
  UiProgram& other = *starts[1 - running];
  EXPECT_EQ(other.WaitForExit(), kAnotherInstance);
  EXPECT_TRUE(other.SeenWindows().empty()) << "the other start showed a window of its own";

  PressButton(main, "Installieren");
  MessageBoxInfo box = starts[running]->WaitForMessageBox();
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(box);
  EXPECT_EQ(starts[running]->WaitForExit(), 0u);
  // Installed once: the table lists the campaign one time.
  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

// A journal that another installation holds (as a run holds its own: shared
// for reading only): the start says so and changes nothing.
TEST(OneRunE2e, AJournalAnotherInstallationHoldsIsLeftAlone) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package;
  TempFolder markers("marker");
  Journal journal;
  journal.packageFolder = Utf8(package.Path());
  journal.entries = {{JournalRole::Working, Utf8(game / "text.txt"), ""}};
  journal.sceneLines = {"", "", "", "", ""};
  WriteBytes(game / kJournalFileName, EncodeJournal(journal));
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  // Held until the test has seen the start's message.
  UiProgram holder(HolderProgram(), markers.Path(),
                   "\"" + (markers / "ready") + "\" \"" + (game / kJournalFileName) + "\" read 0 exists \"" +
                       (markers / "seen") + "\"");
  WaitUntil([&] { return FileExists(markers / "ready"); }, "the holder to hold the journal");

  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, kCaptionNotice);
  EXPECT_EQ(box.text, kInstallationRunningBefore + (game / kJournalFileName) + kInstallationRunningAfter);
  // Written to the log while the box is up.
  EXPECT_FACT(LastRun(package / "Havenlicht.log"), "another installation holds the journal");
  WriteBytes(markers / "seen", "");
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), kAnotherInstance);
  EXPECT_EQ(holder.WaitForExit(), 0u);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
}

// A crafted journal at the stage where every scene is in place, naming the
// program's own package, while the game's table does not list the campaign.
struct CraftedJournal {
  const char* name;
  bool firstVersion;  // as the program's first version wrote journals, without identities
  bool secondPath;    // the package named through a link to its folder
  bool trueIdentity;  // the package files' real identities recorded
};

void PrintTo(const CraftedJournal& c, std::ostream* out) { *out << c.name; }

const CraftedJournal kCrafted[] = {
    {"FirstVersion", true, false, false},
    {"FirstVersionThroughASecondPath", true, true, false},
    {"OtherIdentities", false, false, false},
    {"TrueIdentitiesThroughASecondPath", false, true, true},
};

class CraftedJournalE2e : public testing::TestWithParam<CraftedJournal> {};

TEST_P(CraftedJournalE2e, ThePackageStaysCompleteAndNoInstallationIsReported) {
  const CraftedJournal& c = GetParam();
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  const PackageContent content;
  CampaignPackage package(content);
  TempFolder elsewhere("zweiter-weg");
  std::string named = package.Path();
  if (c.secondPath) {
    if (!MakeSymbolicLink(elsewhere / "Paket", Unslashed(package.Path()), true))
      GTEST_SKIP() << "no symbolic links made here";
    named = elsewhere / "Paket\\";
  }
  const std::string scene = content.campaignName + "0.szs";
  WriteBytes(game / ("Szenes\\" + scene), "a scene of someone's");
  Journal journal;
  journal.stage = JournalStage::InPlace;
  journal.packageFolder = Utf8(named);
  journal.entries = {{JournalRole::Installed, Utf8(game / "text.cod"), ""},
                     {JournalRole::Installed, Utf8(game / ("Szenes\\" + scene)), "", std::nullopt, 20}};
  for (const std::string& name : {scene, std::string(kSampleSceneName), std::string(kDescriptionFileName)}) {
    FileMark identity = MarkOf(package / name);
    if (!c.trueIdentity) identity.index ^= 1;
    journal.entries.push_back({JournalRole::Package, Utf8(named + name), "", identity});
  }
  journal.sceneLines = {"Die Robbeninsel", "Nebel vor Helgoland", "Der lange Winter", "", ""};
  WriteBytes(game / kJournalFileName, c.firstVersion ? FirstVersionJournal(journal) : EncodeJournal(journal));
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string tableBefore = ReadBytes(game / "text.cod");

  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo notice = program.WaitForMessageBox();
  EXPECT_EQ(notice.text, kInstallationUnconfirmedMessage);
  EXPECT_EQ(notice.icon, BoxIcon::Warning);
  PressOk(notice);
  // The package is complete: the start goes on to its window, which finds
  // scene 0 in the game and refuses to install over it.
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  MessageBoxInfo installed = program.WaitForMessageBox();
  EXPECT_NE(installed.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  PressOk(installed);
  PressButton(main, "Beenden");
  program.WaitForExit();
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  EXPECT_EQ(ReadBytes(game / "text.cod"), tableBefore);
  EXPECT_FALSE(FileExists(game / kJournalFileName));
  if (c.secondPath) RemoveSymbolicLink(elsewhere / "Paket", true);
}

INSTANTIATE_TEST_SUITE_P(Journals, CraftedJournalE2e, testing::ValuesIn(kCrafted),
                         [](const testing::TestParamInfo<CraftedJournal>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace havenlicht::test
