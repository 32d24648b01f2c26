// Start-up of the real program under Wine: the game check's messages, the
// main window, the backup of the text table.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/DriveScan.h"
#include "support/GameFixture.h"
#include "support/UiDriver.h"

namespace havenlicht::test {
namespace {

// The tests start the program from a campaign package and judge it from outside: by its windows,
// its exit code and the files it leaves. AppPathsEntry decides beforehand whether a game is
// registered, and the name given to GameInstallation picks its version. Where a game is present,
// WaitForMainWindowOrBox tells which way the start-up went, as a message box may come before the
// main window. Files and folders to be compared later are read before UiProgram is constructed,
// because the program may write as soon as it runs.
constexpr char kCaption[] = "Dadarivozivoridoduruz f\xFCr Anno 1602";
// Intro and main window carry the same caption, so only the client size tells them apart.
constexpr SIZE kIntroClient{397, 228};
constexpr SIZE kMainClient{673, 373};

// Compared whole with the box's text, so the CR LF breaks count too. Umlauts are single
// Windows-1252 bytes.
constexpr char kWarningText[] =
    "Die gefundene Version des Spiels <Anno 1602> auf Ihrem System ist\r\n"
    "eventuell nicht geeignet f\xFCr das Spielen dieser Kampagne.\r\n"
    "\r\n"
    "Sie ben\xF6tigen in jedem Fall das Erg\xE4nzungsset des Spiels mit dem\r\n"
    "Namen <Neue Inseln, Neue Abenteuer> der Firma Sunflowers.!";
constexpr char kErrorText[] =
    "Es konnte keine Installation des\r\n"
    "Spiels <Anno 1602> auf Ihrem System\r\n"
    "gefunden werden.\r\n"
    "\r\n"
    "Die Installation wird abgebrochen !";

bool Sized(const TopWindow& w, SIZE size) { return w.client.cx == size.cx && w.client.cy == size.cy; }

bool IsIntro(const TopWindow& w) { return w.caption == kCaption && Sized(w, kIntroClient); }
bool IsMain(const TopWindow& w) { return w.caption == kCaption && Sized(w, kMainClient); }

std::string Describe(const std::vector<TopWindow>& windows) {
  std::string text;
  for (const TopWindow& w : windows)
    text += "  " + w.className + " \"" + w.caption + "\" " + std::to_string(w.client.cx) + " x " +
            std::to_string(w.client.cy) + "\n";
  return text;
}

std::string FolderWithoutBackslash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

// The main window, or the first message box should one come first.
struct Arrival {
  // Both members can be set if one look finds a box beside the main window.
  HWND mainWindow = nullptr;
  std::optional<MessageBoxInfo> box;
};

// Polls until either kind of window is there. Callers check the box first, since a box means the
// main window may still be waiting for an answer.
Arrival WaitForMainWindowOrBox(UiProgram& program) {
  Arrival arrival;
  WaitUntil(
      [&] {
        for (const TopWindow& w : program.Observe()) {
          if (w.className == "#32770") arrival.box = ReadMessageBox(w.hwnd);
          if (IsMain(w)) arrival.mainWindow = w.hwnd;
        }
        // Checked after the windows were read: a program that has ended throws even if a window
        // was found in the same round, because its handle is of no use any more.
        if (!program.Running())
          throw std::runtime_error("the program ended; it showed:\n" + Describe(program.SeenWindows()));
        return arrival.mainWindow || arrival.box;
      },
      "the main window or a message box");
  return arrival;
}

TEST(Startup, GameOfTheExpectedVersionLeadsStraightToTheMainWindow) {
  GameInstallation game("v10005");
  AppPathsEntry registration(FolderWithoutBackslash(game.Path()));
  CampaignPackage package;
  TreeSnapshot packageBefore = SnapshotTree(package.Path());
  std::string table = ReadBytes(game / "text.cod");
  TreeSnapshot gameBefore = SnapshotTree(game.Path());

  UiProgram program(package.Program(), package.Path());
  Arrival arrival = WaitForMainWindowOrBox(program);
  // The text after << is evaluated only when the assertion fails, so the empty box is not
  // dereferenced.
  ASSERT_FALSE(arrival.box) << "message box \"" << arrival.box->caption << "\": " << arrival.box->text;
  ASSERT_TRUE(arrival.mainWindow);

  // The intro window has gone before the main window shows; nothing else is on screen.
  std::vector<TopWindow> visible = program.Observe();
  // Fatal on failure, because the next line reads the first element.
  ASSERT_EQ(visible.size(), 1u) << Describe(visible);
  EXPECT_TRUE(IsMain(visible[0])) << Describe(visible);
  EXPECT_EQ(ReadBytes(game / "textcod.bak"), table);
  // One added file is the whole difference, which also proves that text.cod itself was left alone.
  EXPECT_EQ(DescribeDifference(gameBefore, SnapshotTree(game.Path())), "added: textcod.bak\n");
  // The about box is there too, hidden, for "Info" to show.
  WaitUntil(
      [&] {
        // This list holds hidden windows too, hence the test of visibility.
        for (const TopWindow& w : TopLevelWindows(program.ProcessId()))
          if (w.className == "TAboutBox" && !w.visible) return true;
        return false;
      },
      "the hidden about box");
  // No window of an input method: the program takes no typed text.
  for (const TopWindow& w : TopLevelWindows(program.ProcessId())) EXPECT_NE(w.className, "IME") << Describe({w});

  PressCloseBox(arrival.mainWindow);
  EXPECT_EQ(program.WaitForExit(), 0u);
  // Looks back over the whole run, so a box that came after the main window fails as well.
  for (const TopWindow& w : program.SeenWindows()) EXPECT_NE(w.className, "#32770") << Describe({w});
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
}

// Every other version text, and a game whose version cannot be read, gives
// the warning; the start-up goes on to the main window afterwards.
class StartupWithOtherVersion : public testing::TestWithParam<const char*> {};

TEST_P(StartupWithOtherVersion, WarnsOnceThenShowsTheMainWindow) {
  GameInstallation game(GetParam());
  AppPathsEntry registration(FolderWithoutBackslash(game.Path()));
  CampaignPackage package;
  std::string table = ReadBytes(game / "text.cod");

  UiProgram program(package.Program(), package.Path());
  Arrival arrival = WaitForMainWindowOrBox(program);
  ASSERT_TRUE(arrival.box) << "the main window came without a warning";
  const MessageBoxInfo& box = *arrival.box;
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text, kWarningText);
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(box.icon, BoxIcon::Warning);
  // The box stands in front of the intro window.
  std::vector<TopWindow> visible = program.Observe();
  EXPECT_EQ(visible.size(), 2u) << Describe(visible);
  EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), IsIntro)) << Describe(visible);
  // Read while the warning is still unanswered: the backup does not wait for OK.
  EXPECT_EQ(ReadBytes(game / "textcod.bak"), table);

  PressOk(box);
  HWND mainWindow = program.WaitForWindow(kCaption, kMainClient);
  for (const TopWindow& w : program.SeenWindows()) {
    if (w.className == "#32770") {
      // The same box may be listed, so its handle decides; another handle means another box.
      EXPECT_EQ(w.hwnd, box.hwnd) << "a second box: " << Describe({w});
    }
  }
  PressCloseBox(mainWindow);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// "v10005" is absent because that version gives no warning.
INSTANTIATE_TEST_SUITE_P(Versions, StartupWithOtherVersion,
                         testing::Values("v10004", "dotted", "noversion", "notranslation"));

TEST(Startup, WithoutTheGameShowsTheErrorAndEnds) {
  AppPathsEntry::Remove();
  CampaignPackage package;
  TreeSnapshot packageBefore = SnapshotTree(package.Path());
  // Other copies may already lie on the drives, so the test compares the lists before and after
  // instead of expecting none.
  std::vector<std::string> backupsBefore = FindOnDrives({"textcod.bak"});
  // A game found on a drive would break the premise of this test, so it stops before the program
  // starts.
  ASSERT_EQ(FindOnDrives({"1602.exe"}), std::vector<std::string>{}) << "the test prefix holds a game";

  UiProgram program(package.Program(), package.Path());
  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.text, kErrorText);
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(box.icon, BoxIcon::Error);

  PressOk(box);
  // A missing game has its own exit code, unlike the 0 of a start-up that was merely warned.
  EXPECT_EQ(program.WaitForExit(), 3u);
  for (const TopWindow& w : program.SeenWindows())
    EXPECT_TRUE(w.hwnd == box.hwnd || IsIntro(w)) << "another window: " << Describe({w});
  EXPECT_EQ(FindOnDrives({"textcod.bak"}), backupsBefore);
  EXPECT_EQ(DescribeDifference(packageBefore, SnapshotTree(package.Path())), "");
}

}  // namespace
}  // namespace havenlicht::test
