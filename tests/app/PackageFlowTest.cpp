// The flow on the main window over real packages: what the package check
// shows, the installed check of the first activation, the briefings and
// the installation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "app/Flow.h"
#include "fs/Handle.h"
#include "support/GameFixture.h"
#include "support/ProgramFilesGame.h"
#include "ui/AboutBox.h"
#include "ui/MainWindow.h"
#include "ui/UiTesting.h"
#include "ui/WindowControls.h"
#include "ui/WindowTexts.h"
#include "win/MessageBox.h"
#include "win/MessagePump.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// The literal is cut after \xE4 because the following "d" is itself a hex digit and would be read
// as part of the escape. \xF6 needs no cut, since "g" is not one. The bytes are the Windows-1252
// text that Narrow gives back.
const char kDamaged[] =
    "Das Package ist besch\xE4"
    "digt ! Eine Installation ist nicht m\xF6glich !";

// Each test prepares a package folder first and then calls Open, which builds the flow and fills
// the main window. Message boxes go to a sink instead of the screen, so no test waits for a user
// and the order of the messages can be compared.
class PackageFlowTest : public testing::Test {
 protected:
  PackageFlowTest() {
    win::SetMessageSink([this](const win::Message& m) { messages.push_back(m); });
  }
  // The sink holds this fixture's address, so it is taken away before the members go; a later
  // message would otherwise write into a dead vector.
  ~PackageFlowTest() override { win::SetMessageSink({}); }

  // The package check runs in here: its message and the labels are there as soon as Open returns.
  // Files therefore have to be deleted or added before this call.
  void Open(const test::CampaignPackage& package) {
    flow.emplace(win::Widen(package.Path()));
    flow->CreateMainWindow(main);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(win::Narrow(m.text));
    return texts;
  }

  // The order of the members matters: entry reads game's path while it is built, and main,
  // declared last, goes before the flow that filled it. The flow is optional because its package
  // path is only known in Open.
  test::GameInstallation game;
  test::AppPathsEntry entry{game.Path()};
  std::vector<win::Message> messages;
  std::optional<Flow> flow;
  MainWindow main;
};

TEST_F(PackageFlowTest, AReadyPackageShowsItsNamesAndBriefingButtons) {
  test::PackageContent content;
  // The middle name consists of blanks only. The scene still counts, so the third name stays at
  // index 2 and does not move up.
  content.sceneNames = {"Die Robbeninsel", "  ", "Der lange Winter"};
  test::CampaignPackage package(content);
  Open(package);

  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Controls(main).Kampagnenname.Caption(), "Nordmeer");
  EXPECT_EQ(Controls(main).Name[0].Caption(), "Die Robbeninsel");
  EXPECT_EQ(Controls(main).Name[2].Caption(), "Der lange Winter");
  EXPECT_EQ(Controls(main).Name[3].Caption(), "");
  // Index 1 has no button because its name is blank; 3 and 4 have none because the package holds
  // three scenes.
  const bool visible[] = {true, false, true, false, false};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Controls(main).Auftragstext[n].Visible(), visible[n]) << n;
  // Three scenes end at ProgressAfterScene(2), which is 5000, so the bar is full exactly after the
  // last one.
  EXPECT_EQ(Controls(main).PB.Max(), 5000);
  EXPECT_TRUE(Controls(main).Installieren.Visible());
  EXPECT_TRUE(Controls(main).Installieren.Enabled());
  // Done is already the outcome of a package that was accepted, before anything is installed.
  EXPECT_EQ(flow->Outcome(), ExitCode::Done);
}

TEST_F(PackageFlowTest, AMissingSceneIsADamagedPackageWithNamesShown) {
  test::CampaignPackage package;
  // Only the scene file goes. The description can still be read, which is why the names appear
  // below although the package is refused.
  DeleteFileW(win::Widen(package / "Nordmeer2.szs").c_str());
  Open(package);

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(win::Narrow(messages[0].text), kDamaged);
  EXPECT_EQ(win::Narrow(messages[0].caption), "Fehler");
  EXPECT_EQ(messages[0].icon, win::MessageIcon::Error);
  EXPECT_EQ(Controls(main).Name[2].Caption(), "Der lange Winter");
  // A damaged package hides the button as well as disabling it; an installed campaign only
  // disables it.
  EXPECT_FALSE(Controls(main).Installieren.Visible());
  EXPECT_FALSE(Controls(main).Installieren.Enabled());
  for (auto& button : Controls(main).Auftragstext) {
    EXPECT_FALSE(button.Visible());
    EXPECT_FALSE(button.Enabled());
  }
  EXPECT_EQ(flow->Outcome(), ExitCode::Refused);
}

TEST_F(PackageFlowTest, AMissingDescriptionLeavesTheLabelsEmpty) {
  test::CampaignPackage package;
  // Without this file there is no source for the names, so the labels stay empty, unlike in the
  // test with a missing scene.
  DeleteFileW(win::Widen(package / "Kartwerk.ini").c_str());
  Open(package);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDamaged});
  EXPECT_EQ(Controls(main).Kampagnenname.Caption(), "");
  EXPECT_EQ(Controls(main).Name[0].Caption(), "");
  EXPECT_FALSE(Controls(main).Installieren.Visible());
  EXPECT_EQ(flow->Outcome(), ExitCode::Refused);
}

TEST_F(PackageFlowTest, ACampaignNameThatEscapesTheFoldersIsRefused) {
  test::PackageContent content;
  // Put into a scene path, this name gives Szenes\..\..\Nordmeer0.szs, which lies one level above
  // the game folder. The check has to refuse it before a path is built from it for copying.
  content.campaignName = "..\\..\\Nordmeer";
  content.sceneNames = {"Eins"};
  content.briefings = {};
  test::CampaignPackage package(content);
  Open(package);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDamaged});
  EXPECT_FALSE(Controls(main).Installieren.Visible());
}

TEST_F(PackageFlowTest, AnInstalledCampaignIsRefusedOnceAtTheFirstActivation) {
  test::CampaignPackage package;
  // One scene file under the campaign's name is enough to count as installed; its bytes are no
  // real scene and do not matter.
  test::WriteBytes(game / "Szenes\\Nordmeer0.szs", "installed");
  Open(package);
  // Opening alone says nothing about the installed campaign: the outcome is still Done until the
  // window is activated.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(flow->Outcome(), ExitCode::Done);
  AboutBox about;
  about.Create();
  main.SetAboutBox(&about);
  main.ShowActive();
  // Pumping lets whatever the activation has queued be handled before the messages are counted.
  test::PumpMessages();

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(win::Narrow(messages[0].text),
            "Eine Kampagne mit diesem Namen existiert bereits.\r\n"
            "Sie k\xF6nnen mit der Installation nicht fortfahren !\r\n");
  EXPECT_EQ(win::Narrow(messages[0].caption), "Hinweis");
  EXPECT_EQ(messages[0].icon, win::MessageIcon::Warning);
  EXPECT_TRUE(Controls(main).Installieren.Visible());
  EXPECT_FALSE(Controls(main).Installieren.Enabled());
  EXPECT_EQ(flow->Outcome(), ExitCode::Refused);

  // The about box opened and closed gives the focus back without a new check.
  PostMessageW(about.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  // The close command is already in the queue when this click opens the box. A box that holds the
  // click until it is closed would otherwise never let it return.
  test::Click(Controls(main).Info.Handle(), 5, 5);
  test::PumpMessages();
  // Still the one message from before: the installed check belongs to the first activation, and
  // getting the focus back does not repeat it.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(Controls(main).Installieren.Enabled());
}

// Under Program Files the game sees a scene of the user's VirtualStore as
// its own: a campaign installed there counts as installed.
TEST_F(PackageFlowTest, ACampaignInTheVirtualStoreOfAGameUnderProgramFilesIsInstalled) {
  test::ProtectedGameFolders folders;
  const std::string& gameFolder = folders.folder;
  test::FolderRemovedAtExit& store = folders.store;
  test::MakeFolder(store / "Szenes");
  test::WriteBytes(store / "Szenes\\Nordmeer0.szs", "installed for this user");
  // The fixture has already registered its own game, which has no such scene. This later entry has
  // to be the one the flow finds, or no message would come.
  test::AppPathsEntry protectedEntry(gameFolder.substr(0, gameFolder.size() - 1));
  test::CampaignPackage package;
  Open(package);
  main.ShowActive();
  test::PumpMessages();

  EXPECT_EQ(Texts(), std::vector<std::string>{kAlreadyInstalledMessage});
  EXPECT_FALSE(Controls(main).Installieren.Enabled());
}

TEST_F(PackageFlowTest, ABriefingButtonShowsAndHidesTheBriefing) {
  test::CampaignPackage package;
  Open(package);
  main.ShowActive();
  test::Click(Controls(main).Auftragstext[0].Handle(), 10, 10);

  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Controls(main).Scroll.Visible());
  EXPECT_FALSE(Controls(main).Schiff.Visible());
  const std::vector<std::string> lines = Controls(main).Scroll.Credits();
  // Stops the test before front() and size() - 2 are used on too few lines. Four is the least for
  // heading, text, rule and author.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "&bAuftrag:");
  EXPECT_EQ(lines[lines.size() - 2], "--------------------------");
  EXPECT_EQ(lines.back(), "(C)Kartograph Jansen");
  EXPECT_TRUE(Controls(main).Scroll.Visible());

  // The same button works as a switch: scroll and ship trade places on each click, so exactly one
  // of them is visible.
  test::Click(Controls(main).Auftragstext[0].Handle(), 10, 10);
  EXPECT_FALSE(Controls(main).Scroll.Visible());
  EXPECT_TRUE(Controls(main).Schiff.Visible());
}

TEST_F(PackageFlowTest, ALockedSceneFileIsReportedAndThePanelStaysEmpty) {
  test::CampaignPackage package;
  Open(package);
  main.ShowActive();
  const std::string scene = package / "Nordmeer1.szs";
  {
    // Share mode 0 makes every other attempt to open the file fail while this handle lives. The
    // lock is taken only after the package check has passed, and the block ends it before the
    // second click.
    fs::FileHandle lock(CreateFileW(win::Widen(scene).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock.Valid());
    test::Click(Controls(main).Auftragstext[1].Handle(), 10, 10);
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(win::Narrow(messages[0].text), "Datei " + scene +
                                               " kann nicht ge\xF6"
                                               "ffnet werden.");
  EXPECT_EQ(win::Narrow(messages[0].caption), kApplicationTitle);
  EXPECT_EQ(messages[0].icon, win::MessageIcon::Error);
  // The panel is opened even though reading failed, but it holds no lines, so nothing of a scene
  // is shown by halves.
  EXPECT_TRUE(Controls(main).Scroll.Visible());
  EXPECT_TRUE(Controls(main).Scroll.Credits().empty());

  // The briefing counts as not shown: the same button tries again.
  test::Click(Controls(main).Auftragstext[1].Handle(), 10, 10);
  // Had the failed attempt counted as shown, this click would have closed the panel instead of
  // loading the text.
  EXPECT_FALSE(Controls(main).Scroll.Credits().empty());
}

TEST_F(PackageFlowTest, InstallierenInstallsAndEndsTheProgram) {
  test::CampaignPackage package;
  Open(package);
  main.ShowActive();
  // A briefing is left open on purpose, so the installation has to work from that state as well.
  test::Click(Controls(main).Auftragstext[2].Handle(), 10, 10);
  test::Click(Controls(main).Installieren.Handle(), 10, 10);

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(win::Narrow(messages[0].text), "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  // The click returns only after the whole run, so the window is already destroyed here.
  EXPECT_EQ(main.Handle(), nullptr);
  for (int n = 0; n < 3; ++n) {
    EXPECT_TRUE(test::FileExists(game / ("Szenes\\Nordmeer" + std::to_string(n) + ".szs"))) << n;
  }
  EXPECT_EQ(test::SnapshotTree(package.Path()).size(), 1u);  // the program alone
  EXPECT_EQ(flow->Outcome(), ExitCode::Done);
  // Takes the quit message out of the thread's queue as well as proving it was posted; left there,
  // it would end the message loop of a following test.
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A message box dispatches messages while it is open: a second click on
// "Installieren" then finds the window held by the running work and does
// nothing, so the run is not started again over itself.
TEST_F(PackageFlowTest, AClickWhileTheRunIsBusyStartsNothing) {
  test::CampaignPackage package;
  Open(package);
  main.ShowActive();
  std::vector<bool> busyAtBox;
  // This replaces the fixture's sink, so it has to fill messages itself. The fixture's destructor
  // clears it like the first one.
  win::SetMessageSink([&](const win::Message& m) {
    messages.push_back(m);
    busyAtBox.push_back(win::WorkRunning());
    // Only the first box clicks. If the guard failed, every further run would show a box that
    // clicks again, and the test would never end.
    if (messages.size() == 1) test::Click(Controls(main).Installieren.Handle(), 10, 10);
  });
  test::Click(Controls(main).Installieren.Handle(), 10, 10);

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(win::Narrow(messages[0].text), "Die Kampagne wurde erfolgreich installiert !\r\n\r\n");
  // The success message itself still appears inside the running work; the hold is released only
  // after it, as the next check shows.
  EXPECT_EQ(busyAtBox, std::vector<bool>{true});
  EXPECT_FALSE(win::WorkRunning());
  EXPECT_EQ(main.Handle(), nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace havenlicht
