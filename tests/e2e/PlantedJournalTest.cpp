// A journal planted in the game folder by someone who may write it, naming
// files outside the game and outside any package: the start carries out
// none of it, reports the journal as it reports a damaged one, and ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GameFiles.h"
#include "e2e/E2eCommon.h"
#include "install/core/JournalFormat.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Once per stage, a journal is built in memory, encoded into the game folder and met by a program
// started from a package of its own. Snapshots of the game, the outside folder and the package are
// compared after the program has ended, so a file changed, added or deleted in them shows. Utf8
// converts every path that goes into the journal, while the files themselves are written by their
// unconverted paths.
std::string Utf8(const std::string& path) { return *win::PathToUtf8(WidePath(path)); }

struct Planted {
  const char* what;
  JournalStage stage;
};

TEST(PlantedJournalE2e, AJournalNamingFilesOutsideIsNotCarriedOut) {
  for (const Planted& planted :
       {Planted{"stage 1: undo", JournalStage::Changing}, Planted{"stage 2: finish", JournalStage::InPlace}}) {
    SCOPED_TRACE(planted.what);
    // Built anew in each pass, so nothing the first stage left can affect the second.
    GameInstallation game;
    AppPathsEntry registration{game.Path().substr(0, game.Path().size() - 1)};
    CampaignPackage package(PackageContent{});
    TempFolder outside("daten");
    WriteBytes(outside / "wichtig.txt", "important, not the game's");
    WriteBytes(outside / "win.ini", "[windows]\r\n");
    WriteBytes(outside / "fremd.txt", "the planted \"backup\"");
    WriteBytes(outside / "Kartwerk.ini", "a file of another package's name, outside the package");

    Journal journal;
    journal.stage = planted.stage;
    journal.packageFolder = Utf8(package.Path());
    // Each entry breaks out another way: outside files without and with a planted backup, a real
    // game file whose backup is outside, a path that climbs out by "..", package entries outside
    // the package, one of them with a genuine package file name, and last the program itself.
    journal.entries = {
        {JournalRole::Installed, Utf8(outside / "wichtig.txt"), ""},
        {JournalRole::Installed, Utf8(outside / "win.ini"), Utf8(outside / "fremd.txt")},
        {JournalRole::Working, Utf8(game / "text.cod"), Utf8(outside / "fremd.txt")},
        {JournalRole::Working, Utf8(game / "..\\" + "wichtig.txt"), ""},
        {JournalRole::Package, Utf8(outside / "wichtig.txt"), ""},
        {JournalRole::Package, Utf8(outside / "Kartwerk.ini"), ""},
        {JournalRole::Package, Utf8(package / "Havenlicht.exe"), ""},
    };
    WriteBytes(game / kJournalFileName, EncodeJournal(journal));
    // Taken after the journal is written, so the journal too must still be there unchanged at the
    // end.
    const TreeSnapshot gameBefore = SnapshotTree(game.Path());
    const TreeSnapshot outsideBefore = SnapshotTree(outside.Path());
    const TreeSnapshot packageBefore = SnapshotTree(package.Path());

    UiProgram program(package.Program(), package.Path());
    MessageBoxInfo box = program.WaitForMessageBox();
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    // The division binds tighter than the plus, so the path is joined before the text is added.
    EXPECT_EQ(box.text, "Die Datei\r\n" + game / kJournalFileName +
                            "\r\neiner unterbrochenen Installation kann nicht gelesen werden. Es wurde nichts "
                            "ver\xE4ndert.\r\n\r\nDie Installation wird abgebrochen !");
    PressOk(box);
    EXPECT_EQ(program.WaitForExit(), 2u);

    EXPECT_EQ(DescribeDifference(outsideBefore, SnapshotTree(outside.Path())), "");
    // Not even "textcod.bak" is written: the start ends at the journal.
    EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "");
    // This covers Havenlicht.exe, which the last entry names.
    EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
  }
}

}  // namespace
}  // namespace havenlicht::test
