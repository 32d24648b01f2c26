// A journal of an installation cut off when every scene was in place, left
// in the game folder by a run of another campaign, whose package lies in
// another folder. The installer, started from its own package, finishes (or
// undoes) the game side of that run; the other folder is not the folder it
// runs from, so its files stay exactly as they are.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/GameFiles.h"
#include "e2e/E2eCommon.h"
#include "e2e/InstallModel.h"
#include "install/core/JournalFormat.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "ui/WindowTexts.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

std::string Utf8(const std::string& path) { return *win::PathToUtf8(WidePath(path)); }
std::string Unslashed(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

TEST(ForeignPackageJournalE2e, AnotherFoldersPackageIsLeftWholeAndTheGameSettled) {
  GameInstallation game;
  AppPathsEntry registration{Unslashed(game.Path())};
  CampaignPackage package;  // the running program's own package, "Nordmeer"
  TempFolder andere("Andere");
  PackageContent bericht;
  bericht.campaignName = "Bericht";
  bericht.sceneNames = {"Erster Bericht"};
  bericht.briefings = {"Auftrag: berichten."};
  const std::map<std::string, std::string> otherPackage = {{"Kartwerk.ini", KartwerkIni(bericht)},
                                                           {"Kampagnensample.szs", std::string(64, '\x22')},
                                                           {"Bericht0.szs", MakeScene(bericht.briefings[0])}};
  for (const auto& [name, bytes] : otherPackage) WriteBytes(andere / name, bytes);

  // The game as that run left it at stage 2: the table entered (its earlier
  // bytes in the backup), the scene in place, the working files beside.
  const std::string oldTable = ReadBytes(game / "text.cod");
  const std::string newTable = ModelInstall(oldTable, bericht.sceneNames).table;
  WriteBytes(game / "text.cod.havenlicht-alt", oldTable);
  WriteBytes(game / "text.cod", newTable);
  WriteBytes(game / "text.txt", Transcode(newTable));
  WriteBytes(game / "Kampagnensample.szs", otherPackage.at("Kampagnensample.szs"));
  WriteBytes(game / "Szenes\\Bericht0.szs", MakeScene(bericht.briefings[0]));
  Journal journal;
  journal.stage = JournalStage::InPlace;
  journal.packageFolder = Utf8(andere.Path());
  journal.entries = {
      {JournalRole::Working, Utf8(game / "text.txt"), ""},
      {JournalRole::Installed, Utf8(game / "text.cod"), Utf8(game / "text.cod.havenlicht-alt")},
      {JournalRole::Working, Utf8(game / "Kampagnensample.szs"), ""},
      {JournalRole::Installed, Utf8(game / "Szenes\\Bericht0.szs"), "", std::nullopt,
       MakeScene(bericht.briefings[0]).size()},
  };
  for (int n = 0; n < 5; ++n)
    journal.entries.push_back({JournalRole::Package, Utf8(andere / ("Bericht" + std::to_string(n) + ".szs")), ""});
  journal.entries.push_back({JournalRole::Package, Utf8(andere / "Kampagnensample.szs"), ""});
  journal.entries.push_back({JournalRole::Package, Utf8(andere / "Kartwerk.ini"), ""});
  journal.sceneLines = {"Erster Bericht", "", "", "", ""};
  WriteBytes(game / kJournalFileName, EncodeJournal(journal));
  const TreeSnapshot andereBefore = SnapshotTree(andere.Path());
  const TreeSnapshot packageBefore = SnapshotTree(package.Path());

  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo notice = program.WaitForMessageBox();
  // One of the recovery's own notices: the game side is settled either way.
  EXPECT_EQ(notice.caption, "Hinweis");
  EXPECT_EQ(notice.icon, BoxIcon::Information);
  EXPECT_TRUE(notice.text == kInstallationFinishedMessage || notice.text == kInstallationUndoneMessage) << notice.text;
  PressOk(notice);
  // Not the running package's installation: the start goes on to its window.
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);

  EXPECT_EQ(DescribeDifference(andereBefore, SnapshotTree(andere.Path())), "");
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  // The game consistent: finished (the new table and the scene stay) or
  // undone (the earlier table back, the scene gone); no journal, no working
  // file, no backup left.
  EXPECT_FALSE(FileExists(game / kJournalFileName));
  EXPECT_FALSE(FileExists(game / "text.cod.havenlicht-alt"));
  EXPECT_FALSE(FileExists(game / "text.txt"));
  EXPECT_FALSE(FileExists(game / "Kampagnensample.szs"));
  const std::string table = ReadBytes(game / "text.cod");
  if (notice.text == kInstallationFinishedMessage) {
    EXPECT_EQ(table, newTable);
    EXPECT_TRUE(FileExists(game / "Szenes\\Bericht0.szs"));
  } else {
    EXPECT_EQ(table, oldTable);
    EXPECT_FALSE(FileExists(game / "Szenes\\Bericht0.szs"));
  }
}

}  // namespace
}  // namespace havenlicht::test
