// A game under Program Files, as Windows' file virtualization leaves it:
// the real program installs into the files the game reads. Wine has no
// virtualization; the tests lay out the user's VirtualStore as Windows
// would have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "support/GameFixture.h"
#include "support/ProgramFilesGame.h"

namespace havenlicht::test {
namespace {

constexpr char kInstalledMessage[] = "Die Kampagne wurde erfolgreich installiert !\r\n\r\n";
constexpr char kThisUserOnlyNotice[] =
    "Der Ordner des Spiels <Anno 1602> darf nur mit Administratorrechten\r\n"
    "ge\xE4ndert werden. Die Kampagne wird deshalb nur f\xFCr diesen\r\n"
    "Windows-Benutzer installiert.\r\n"
    "\r\n"
    "Wenn Sie das Programm als Administrator starten, wird die Kampagne\r\n"
    "f\xFCr alle Benutzer installiert.";

std::string SceneName(const PackageContent& content, size_t n) {
  return content.campaignName + std::to_string(n) + ".szs";
}

// The table an earlier, virtualized installer left in the VirtualStore: the
// game's table with a third campaign, so that a run that used the real
// table instead would register the campaign with another index.
std::string VirtualStoreTable() {
  std::string plain = SampleTextTable();
  const std::string end = "Ende der Kampagnen\r\n";
  plain.insert(plain.find(end), "Die Nordwestpassage\r\nPackeis\r\n\r\n\r\n\r\n");
  return EncodeTextTable(plain);
}

// Presses "Installieren" and answers the success message; the program ends.
void InstallAndConfirm(UiProgram& program) {
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, kInstalledMessage);
  PressOk(box);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

struct Installed {
  std::string table;
  std::vector<std::string> scenes;
};

// The same campaign installed into an ordinary folder holding the table.
Installed InstallIntoOrdinaryFolder(const std::string& encodedTable, const PackageContent& content) {
  GameInstallation game;
  WriteBytes(game / "text.cod", encodedTable);
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  InstallAndConfirm(program);
  Installed installed{ReadBytes(game / "text.cod"), {}};
  for (size_t n = 0; n < content.sceneNames.size(); ++n)
    installed.scenes.push_back(ReadBytes(game / ("Szenes\\" + SceneName(content, n))));
  return installed;
}

void ExpectNoWorkingFiles(const std::string& folder) {
  for (const char* working : {"text.txt", "Kampagnensample.szs"}) EXPECT_FALSE(FileExists(folder + working)) << working;
}

TEST(ProgramFilesE2e, TheVirtualStoreTableChangesAndTheScenesGoBesideIt) {
  ProtectedGameFolders folders;
  FolderRemovedAtExit& game = folders.game;
  FolderRemovedAtExit& store = folders.store;
  const std::string storeTable = VirtualStoreTable();
  WriteBytes(store / "text.cod", storeTable);
  PackageContent content;
  const Installed expected = InstallIntoOrdinaryFolder(storeTable, content);
  const Model model = ModelInstall(storeTable, content.sceneNames);
  ASSERT_EQ(model.campaignIndex, 3);
  ASSERT_EQ(expected.table, model.table);

  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package(content);
  const TreeSnapshot gameBefore = SnapshotTree(game.Path());
  UiProgram program(package.Program(), package.Path());
  InstallAndConfirm(program);  // no notice: the game's own table is writable

  EXPECT_EQ(ReadBytes(store / "text.cod"), expected.table);
  EXPECT_EQ(ReadBytes(store / "textcod.bak"), storeTable);
  for (size_t n = 0; n < content.sceneNames.size(); ++n)
    EXPECT_EQ(ReadBytes(store / ("Szenes\\" + SceneName(content, n))), expected.scenes[n]) << n;
  ExpectNoWorkingFiles(store.Path());
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
  EXPECT_EQ(SnapshotTree(package.Path()).size(), 1u) << "the package should hold the program alone";
}

// scripts/test writes the game into that folder with "uidriver write-game"
// and bind-mounts it read-only (it needs root), then runs this test: a folder
// that nobody may write, not even Wine, which gives every program
// administrator rights.
TEST(ProtectedGameE2e, AfterANoticeTheCampaignGoesToTheVirtualStoreForThisUser) {
  const std::string gameFolder = ProgramFilesGameFolder();
  if (!FileExists(gameFolder + "text.cod") || !RefusesNewFiles(gameFolder))
    GTEST_SKIP() << "no read-only game in " << gameFolder << " (scripts/test mounts one when run as root)";
  const std::string realTable = ReadBytes(gameFolder + "text.cod");
  FolderRemovedAtExit store(VirtualStoreFolderOf(gameFolder));
  RemoveTree(store.Path());
  AppPathsEntry registration{Unslashed(gameFolder)};
  PackageContent content;
  CampaignPackage package(content);
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());
  const TreeSnapshot gameBefore = SnapshotTree(gameFolder);

  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Installieren");
  MessageBoxInfo notice = program.WaitForMessageBox();
  EXPECT_EQ(notice.caption, "Hinweis");
  EXPECT_EQ(notice.text, kThisUserOnlyNotice);
  EXPECT_EQ(notice.icon, BoxIcon::Information);
  PressOk(notice);
  MessageBoxInfo success = program.WaitForMessageBox();
  EXPECT_EQ(success.caption, "Hinweis");
  EXPECT_EQ(success.text, kInstalledMessage);
  PressOk(success);
  EXPECT_EQ(program.WaitForExit(), 0u);

  const Model model = ModelInstall(realTable, content.sceneNames);
  EXPECT_EQ(ReadBytes(store / "text.cod"), model.table);
  EXPECT_EQ(ReadBytes(store / "textcod.bak"), realTable);
  for (size_t n = 0; n < content.sceneNames.size(); ++n)
    EXPECT_EQ(ReadBytes(store / ("Szenes\\" + SceneName(content, n))),
              InstalledScene(content.sample, packageBefore.at(SceneName(content, n)), model.campaignIndex))
        << n;
  ExpectNoWorkingFiles(store.Path());
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(gameFolder)), "");
  EXPECT_EQ(SnapshotTree(package.Path()).size(), 1u) << "the package should hold the program alone";
}

}  // namespace
}  // namespace havenlicht::test
