// The main window of the real program over real packages: names, briefing
// buttons, the package checks, the installed check, the briefings, the about
// box and the ways to end the program.
#include <gtest/gtest.h>

#include "e2e/E2eCommon.h"
#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "win/Text.h"

namespace havenlicht::test {
namespace {

// Each test lays out a game and a package in folders of its own, starts the real program from the
// package and works its windows from outside, finding controls by position, caption or scene
// number. Checks read the state of the controls, the message boxes and the exit code. The code is
// 0 after an ordinary end and 2 when the package was refused or the campaign was already there,
// whichever button closed the window.
constexpr char kDamaged[] =
    "Das Package ist besch\xE4"
    "digt ! Eine Installation ist nicht m\xF6glich !";

class PackageE2e : public testing::Test {
 protected:
  GameInstallation game;
  // Declared after the game because it is built from the game's path; members are destroyed in
  // reverse, so the entry goes before the folder it names.
  AppPathsEntry registration{Unslashed(game.Path())};
};

TEST_F(PackageE2e, ShowsTheNamesAndABriefingButtonPerNamedScene) {
  PackageContent content;
  content.sceneNames = {"Die Robbeninsel", "", "Der lange Winter"};
  CampaignPackage package(content);
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);

  EXPECT_EQ(ChildAt(main, 40, 44).text, "Nordmeer");
  EXPECT_EQ(NameLabel(main, 0).text, "Die Robbeninsel");
  EXPECT_EQ(NameLabel(main, 1).text, "");
  EXPECT_EQ(NameLabel(main, 2).text, "Der lange Winter");
  // Names 0 and 2 are set and get a button; name 1 is empty and slots 3 and 4 get no name here, so
  // those three stay hidden.
  const bool buttons[] = {true, false, true, false, false};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(BriefingButton(main, n).visible, buttons[n]) << n;
  EXPECT_TRUE(Installieren(main).visible);
  EXPECT_TRUE(Installieren(main).enabled);
  EXPECT_FALSE(FindMessageBox(program.ProcessId()));
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// Packages that cannot be installed: the message, then the window without "Installieren".
struct DamagedCase {
  const char* name;
  // Runs on the finished package before the program starts, so the program only sees the spoiled
  // state.
  void (*spoil)(CampaignPackage&);
  // Whether the scene names still appear: they do when a scene is missing or the campaign name is
  // bad, not when the description or the sample is missing.
  bool namesShown;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the one PackageE2e already has.
class DamagedPackageE2e : public PackageE2e, public testing::WithParamInterface<DamagedCase> {};

void Remove(const std::string& path) { DeleteFileW(win::Widen(path).c_str()); }

TEST_P(DamagedPackageE2e, IsRefusedWithItsMessage) {
  PackageContent content;
  // The name has to be set before the package is built, so this case cannot use its spoil
  // function. Put into a scene path it gives "Szenes\..\Nordmeer0.szs", which is in the game
  // folder itself and no longer in Szenes.
  if (std::string(GetParam().name) == "EscapingName") content.campaignName = "..\\Nordmeer";
  CampaignPackage package(content);
  GetParam().spoil(package);
  TreeSnapshot gameBefore = SnapshotTree(game.Path());
  UiProgram program(package.Program(), package.Path());

  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.text, kDamaged);
  EXPECT_EQ(box.icon, BoxIcon::Error);
  PressOk(box);
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  EXPECT_FALSE(Installieren(main).visible);
  for (int n = 0; n < 5; ++n) EXPECT_FALSE(BriefingButton(main, n).visible);
  EXPECT_EQ(NameLabel(main, 0).text, GetParam().namesShown ? "Die Robbeninsel" : "");
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 2u);
  // The backup of the table may appear at a start even when the package is refused, so it is taken
  // out of both snapshots; any other change in the game fails the test.
  gameBefore.erase("textcod.bak");
  TreeSnapshot gameAfter = SnapshotTree(game.Path());
  gameAfter.erase("textcod.bak");
  EXPECT_EQ(DescribeDifference(gameBefore, gameAfter), "");
}

// The names become part of the test names, so they must be unique and hold no spaces.
// "EscapingName" is also compared in the test body and has to be changed in both places.
INSTANTIATE_TEST_SUITE_P(
    Spoiled, DamagedPackageE2e,
    testing::Values(DamagedCase{"MissingScene", [](CampaignPackage& p) { Remove(p / "Nordmeer1.szs"); }, true},
                    DamagedCase{"MissingDescription", [](CampaignPackage& p) { Remove(p / "Kartwerk.ini"); }, false},
                    DamagedCase{"MissingSample", [](CampaignPackage& p) { Remove(p / "Kampagnensample.szs"); }, false},
                    DamagedCase{"EscapingName", [](CampaignPackage&) {}, true}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(PackageE2e, AnInstalledCampaignIsRefusedAndStaysRefused) {
  CampaignPackage package;
  // The file is no real scene: its name, the campaign name with the scene number, is enough for
  // the refusal.
  WriteBytes(game / "Szenes\\Nordmeer0.szs", "installed earlier");
  UiProgram program(package.Program(), package.Path());

  MessageBoxInfo box = program.WaitForMessageBox();
  EXPECT_EQ(box.caption, "Hinweis");
  EXPECT_EQ(box.text,
            "Eine Kampagne mit diesem Namen existiert bereits.\r\n"
            "Sie k\xF6nnen mit der Installation nicht fortfahren !\r\n");
  EXPECT_EQ(box.icon, BoxIcon::Warning);
  PressOk(box);
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  // Polled, since the button may be disabled only after the box has closed. Unlike with a damaged
  // package, it stays visible.
  WaitUntil([&] { return !Installieren(main).enabled; }, "Installieren disabled");
  EXPECT_TRUE(Installieren(main).visible);

  // "Info" opens the about box; "OK" closes it and the main window stays.
  PressButton(main, "Info");
  HWND about = program.WaitForWindow("Info", SIZE{298, 426});
  PressButton(about, "OK");
  WaitUntil([&] { return !IsWindowVisible(about); }, "the about box to close");
  EXPECT_TRUE(IsWindowVisible(main));
  // The main window active again, and its thread past that activation: a
  // message sent to it is answered only from a message loop, the window's
  // own or that of a box a second check would have opened.
  WaitUntil([&] { return GetForegroundWindow() == main; }, "the main window to be active again");
  DWORD_PTR answer = 0;
  // An assertion, because without an answer in time the search for a box below would prove
  // nothing.
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kPatienceSeconds * 1000, &answer), 0);
  EXPECT_FALSE(FindMessageBox(program.ProcessId())) << "the installed check ran again";
  EXPECT_FALSE(Installieren(main).enabled);
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 2u);
}

TEST_F(PackageE2e, ABriefingButtonShowsAndHidesThePanel) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  EXPECT_FALSE(Panel(main).visible);

  ClickControl(BriefingButton(main, 1).hwnd);
  WaitUntil([&] { return Panel(main).visible; }, "the briefing panel");
  // Read once, right after the panel shows, so the ship has to be hidden by then.
  EXPECT_FALSE(ChildAt(main, 379, 0).visible) << "the ship still covers the panel";
  // The same button again: the second click closes what the first one opened.
  ClickControl(BriefingButton(main, 1).hwnd);
  WaitUntil([&] { return !Panel(main).visible; }, "the panel to hide");
  EXPECT_TRUE(ChildAt(main, 379, 0).visible);
  PressCloseBox(main);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

TEST_F(PackageE2e, ALockedSceneFileIsReportedAndTheProgramGoesOn) {
  CampaignPackage package;
  UiProgram program(package.Program(), package.Path());
  HWND main = program.WaitForWindow(kMainCaption, kMainClientSize);
  const std::string scene = package / "Nordmeer2.szs";
  {
    // Share mode 0 makes every other open of the file fail until the handle closes at the end of
    // the block. The lock is taken only once the main window is up, so the start itself meets a
    // readable package.
    fs::FileHandle lock(CreateFileW(win::Widen(scene).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock.Valid());
    ClickControl(BriefingButton(main, 2).hwnd);
    MessageBoxInfo box = program.WaitForMessageBox();
    EXPECT_EQ(box.caption, kAppTitle);
    // The literal is split after \xF6 because the letters f that follow are hex digits and would
    // be read into the escape.
    EXPECT_EQ(box.text, "Datei " + scene +
                            " kann nicht ge\xF6"
                            "ffnet werden.");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    PressOk(box);
  }
  // The failed read does not keep the panel from opening.
  EXPECT_TRUE(Panel(main).visible);
  EXPECT_TRUE(program.Running());
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);
}

}  // namespace
}  // namespace havenlicht::test
