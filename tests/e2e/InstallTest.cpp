// Installations by the real program, checked byte for byte against a model
// of what an installation must leave.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Runs the real program against a fixture game and a package folder: one sound installation, one
// refused for a read-only table, one that finds a scene gone. The tests press "Installieren", read
// the message box, dismiss it and check the exit code, then compare the files on disk. Where a run
// must change nothing, the cause of the failure is set up once the main window is there, and the
// snapshots follow it, so they already hold what the start itself writes.
class InstallE2e : public testing::Test {
 protected:
  GameInstallation game;
  // Must stay below the game: members are built in order, and this initializer reads the game's
  // path.
  AppPathsEntry registration{Unslashed(game.Path())};
};

TEST_F(InstallE2e, InstallsTheCampaignReportsSuccessAndEnds) {
  PackageContent content;
  content.campaignName = "K\xFCstenfahrt";  // an umlaut in the name
  CampaignPackage package(content);
  // Taken before the run because the installation empties the package; the final check builds the
  // expected scenes from these bytes.
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const std::string oldTable = ReadBytes(game / "text.cod");

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  EXPECT_EQ(box.icon, BoxIcon::Warning);
  // Looked at while the message box is still open, since the program ends after OK. The rows lie
  // 32 apart: 136, 168 and 200.
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(ChildAt(main, 352, 136 + 32 * n).visible) << "check mark " << n;
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);

  ExpectCompleteInstallation(game, package, content, packageBefore, oldTable);
}

TEST_F(InstallE2e, AReadOnlyTableIsReportedAndNothingChanges) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  SetReadOnly(game / "text.cod", true);
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, kAppTitle);
  EXPECT_EQ(box.text, "Dateizugriff verweigert.");
  EXPECT_EQ(box.icon, BoxIcon::Error);
  PressOk(box);
  // Unlike a failure among the scenes, a refused table leaves the window open for another try; the
  // exit code is still 2 when the player then leaves.
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(Installieren(main).enabled);
  SetReadOnly(game / "text.cod", false);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 2u);
}

TEST_F(InstallE2e, AVanishedSceneLeavesTheGameAsItWasAndEnds) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  // Deleted only after the start, which would otherwise report the damaged package before any
  // installation.
  DeleteFileW(win::Widen(package / "Nordmeer1.szs").c_str());
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.text, "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n");
  EXPECT_EQ(box.icon, BoxIcon::Error);
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 2u);
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");

  // The cause removed, a second run installs.
  WriteBytes(package / "Nordmeer1.szs", MakeScene("Wieder da"));
  const std::string oldTable = ReadBytes(game / "text.cod");
  PackageContent content;
  // A new snapshot is needed: the earlier one lacks the scene just put back, and the check looks
  // up each scene by name.
  const TreeSnapshot packageAgain = SnapshotTree(package.Path());
  UiProgram again(package.Program(), package.Path());
  HWND secondMain = again.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(secondMain, "Installieren");
  PressOk(again.WaitForMessageBox());
  EXPECT_EQ(again.WaitForExit(), 0u);
  ExpectCompleteInstallation(game, package, content, packageAgain, oldTable);
}

}  // namespace
}  // namespace havenlicht::test
