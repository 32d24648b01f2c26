// The flow's game check on the intro window, in this process, with the
// message boxes caught by a sink.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "app/Flow.h"
#include "base/Error.h"
#include "install/InstallJournal.h"
#include "install/core/JournalFormat.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/JournalFixture.h"
#include "support/MessageWindow.h"
#include "support/PathText.h"
#include "support/ProgramFilesGame.h"
#include "ui/IntroWindow.h"
#include "ui/WindowControls.h"
#include "ui/WindowTexts.h"
#include "win/Handles.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// The folder the windows take for the program's own: a package there is the
// one beside the program.
const std::wstring kProgramFolder = L"C:\\Havenlicht \u2605\\";

// Records the messages the check shows; no test starts with a game registered.
class GameCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    test::AppPathsEntry::Remove();
    win::SetMessageSink([this](const win::Message& m) {
      messages.push_back(m);
      // What the window looks like while the box is open.
      visibleAtBox.push_back(intro.Handle() && IsWindowVisible(intro.Handle()));
    });
  }
  void TearDown() override {
    win::SetMessageSink({});
    test::AppPathsEntry::Remove();
  }

  // Creates the window; the drive search looks only below `roots`.
  void CreateIntro(std::vector<std::string> roots) {
    intro.Create();
    std::vector<std::wstring> wideRoots;
    for (const std::string& root : roots) wideRoots.push_back(win::Widen(root));
    flow.FileFind.SetSearchRoots(std::move(wideRoots));
  }
  // As the application does it: the window shown, then the check.
  void ShowAndCheck() { ShowAndCheck(intro, flow); }
  static void ShowAndCheck(IntroWindow& window, Flow& windowFlow) {
    window.ShowActivated();
    windowFlow.CheckGame(window);
  }
  void ExpectOneMessage(const std::string& text, const std::string& caption, win::MessageIcon icon) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(win::Narrow(messages[0].text), text);
    EXPECT_EQ(win::Narrow(messages[0].caption), caption);
    EXPECT_EQ(messages[0].icon, icon);
    EXPECT_TRUE(visibleAtBox[0]) << "the box stands over the intro window";
  }

  std::vector<win::Message> messages;
  std::vector<bool> visibleAtBox;
  test::TempFolder empty{"empty"};
  // The check is the flow's; the window shows it.
  Flow flow{kProgramFolder};
  IntroWindow intro;
};

TEST_F(GameCheckTest, TheRegisteredGameOfTheExpectedVersionPassesSilently) {
  test::GameInstallation game("v10005");
  test::WriteBytes(game / "textcod.bak", "alte Sicherung");
  std::string table = test::ReadBytes(game / "text.cod");
  test::AppPathsEntry entry(game.Path().substr(0, game.Path().size() - 1));
  CreateIntro({empty.Path()});

  ShowAndCheck();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(flow.GameFound());
  EXPECT_EQ(flow.Outcome(), ExitCode::Done);
  EXPECT_EQ(test::ReadBytes(game / "textcod.bak"), table) << "the backup is replaced";
  EXPECT_TRUE(IsWindowVisible(intro.Handle()));
  EXPECT_EQ(Controls(intro).Progress.Max(), 25000);
  EXPECT_EQ(Controls(intro).Progress.Position(), 0);
}

// Under Program Files the game reads its table's VirtualStore copy, and
// that is what the backup keeps, beside the copy; the game folder stays as
// it was.
TEST_F(GameCheckTest, UnderProgramFilesTheBackupIsOfTheVirtualStoreTable) {
  test::ProtectedGameFolders folders;
  test::FolderRemovedAtExit& game = folders.game;
  test::FolderRemovedAtExit& store = folders.store;
  test::WriteBytes(store / "text.cod", "the table an earlier installer changed");
  const test::TreeSnapshot gameBefore = test::SnapshotTree(game.Path());
  test::AppPathsEntry entry(game.Path().substr(0, game.Path().size() - 1));
  CreateIntro({empty.Path()});

  ShowAndCheck();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(flow.GameFound());
  EXPECT_EQ(test::ReadBytes(store / "textcod.bak"), "the table an earlier installer changed");
  EXPECT_EQ(test::DescribeDifference(gameBefore, test::SnapshotTree(game.Path())), "");
}

TEST_F(GameCheckTest, AnyOtherVersionIsWarnedAboutAndTheCheckPasses) {
  for (const char* variant : {"v10004", "dotted", "noversion", "notranslation"}) {
    SCOPED_TRACE(variant);
    test::GameInstallation game(variant);
    test::AppPathsEntry entry(game.Path().substr(0, game.Path().size() - 1));
    Flow windowFlow(kProgramFolder);
    IntroWindow window;
    messages.clear();
    visibleAtBox.clear();
    window.Create();
    ShowAndCheck(window, windowFlow);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(win::Narrow(messages[0].text), kGameVersionWarning);
    EXPECT_EQ(win::Narrow(messages[0].caption), "Hinweis");
    EXPECT_EQ(messages[0].icon, win::MessageIcon::Warning);
    EXPECT_TRUE(windowFlow.GameFound());
    EXPECT_EQ(test::ReadBytes(game / "textcod.bak"), test::ReadBytes(game / "text.cod"));
  }
}

TEST_F(GameCheckTest, ARegisteredFolderWithoutTheGameIsTakenAndWarnedAbout) {
  test::TempFolder folder("leer");
  test::AppPathsEntry entry(folder.Path().substr(0, folder.Path().size() - 1));
  CreateIntro({empty.Path()});
  ShowAndCheck();
  ExpectOneMessage(kGameVersionWarning, kCaptionNotice, win::MessageIcon::Warning);
  EXPECT_TRUE(flow.GameFound());
  EXPECT_FALSE(test::FileExists(folder / "textcod.bak")) << "no text table, no backup, no complaint";
}

TEST_F(GameCheckTest, TheGameFoundByTheDriveSearchPasses) {
  test::TempFolder tree("laufwerk");
  test::GameInstallation game("v10005");
  test::MakeFolder(tree / "Spiele");
  CopyFileW(win::Widen(game / "1602.exe").c_str(), win::Widen(tree / "Spiele\\1602.exe").c_str(), FALSE);
  CopyFileW(win::Widen(game / "text.cod").c_str(), win::Widen(tree / "Spiele\\text.cod").c_str(), FALSE);
  CreateIntro({empty.Path(), tree.Path()});
  ShowAndCheck();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(flow.GameFound());
  EXPECT_EQ(test::ReadBytes(tree / "Spiele\\textcod.bak"), test::ReadBytes(tree / "Spiele\\text.cod"));
}

TEST_F(GameCheckTest, NoGameShowsTheErrorAndTheCheckFails) {
  test::WriteBytes(empty / "text.cod", "kein Spiel");
  CreateIntro({empty.Path()});
  ShowAndCheck();
  ExpectOneMessage(kGameNotFoundMessage, kCaptionError, win::MessageIcon::Error);
  EXPECT_FALSE(flow.GameFound());
  EXPECT_EQ(flow.Outcome(), ExitCode::GameNotFound);
  EXPECT_EQ(Controls(intro).Progress.Max(), 25000) << "the animation runs also without the game";
  EXPECT_FALSE(test::FileExists(empty / "textcod.bak"));
}

TEST_F(GameCheckTest, ARegistryErrorIsReportedAndAbandonsTheCheck) {
  win::RegistryKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\1602.exe", 0,
                            nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, key.Receive(), nullptr),
            ERROR_SUCCESS);
  DWORD number = 1602;
  ASSERT_EQ(RegSetValueExW(key.Get(), L"Path", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  CreateIntro({empty.Path()});
  ShowAndCheck();
  // No full stop added: "'" comes before '.'.
  ExpectOneMessage("Ung\xFCltiger Datentyp f\xFCr 'Path'", kApplicationTitle, win::MessageIcon::Error);
  EXPECT_FALSE(flow.GameFound());
  EXPECT_EQ(flow.Outcome(), ExitCode::ProgramError);
  EXPECT_EQ(Controls(intro).Progress.Max(), 100) << "no animation";
}

TEST_F(GameCheckTest, TheCheckRunsOnlyOnce) {
  CreateIntro({empty.Path()});
  ShowAndCheck();
  ASSERT_EQ(messages.size(), 1u);
  // Another window of the program takes the focus and gives it back.
  HWND other = CreateWindowW(L"STATIC", L"anderes", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  SetActiveWindow(other);
  SetActiveWindow(intro.Handle());
  SendMessageW(intro.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  ShowAndCheck();
  EXPECT_EQ(messages.size(), 1u);
  DestroyWindow(other);
}

TEST_F(GameCheckTest, ClosingDuringTheSearchOnlyHidesTheWindow) {
  test::TempFolder tree("laufwerk");
  test::GameInstallation game("v10004");
  test::MakeFolder(tree / "Spiele");
  CopyFileW(win::Widen(game / "1602.exe").c_str(), win::Widen(tree / "Spiele\\1602.exe").c_str(), FALSE);
  CreateIntro({tree.Path()});
  // Waits for the first message dispatch, which is the search's.
  PostMessageW(intro.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  ShowAndCheck();
  EXPECT_TRUE(IsWindow(intro.Handle()));
  EXPECT_FALSE(IsWindowVisible(intro.Handle()));
  ASSERT_EQ(messages.size(), 1u) << "the check went on to its end";
  EXPECT_EQ(win::Narrow(messages[0].text), kGameVersionWarning);
  EXPECT_TRUE(flow.GameFound());
}

// Closes the intro window in the middle of a long search. The search's first
// dispatch starts a timer, whose message can only come at a later dispatch;
// it closes the window and puts the game where the search, which walks one
// folder over and over, finds it on its next walk of it.
struct LateClose {
  static constexpr UINT kStart = WM_APP + 9;
  static inline HWND intro = nullptr;
  static inline std::string game, copy;
  static inline bool visibleAtClose = false;
  static void CALLBACK Fire(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    visibleAtClose = IsWindowVisible(intro);
    PostMessageW(intro, WM_SYSCOMMAND, SC_CLOSE, 0);
    CopyFileW(win::Widen(game).c_str(), win::Widen(copy).c_str(), FALSE);
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kStart) {
      SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Fire);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
};

TEST_F(GameCheckTest, ClosingInTheMiddleOfALongSearchOnlyHidesTheWindow) {
  test::MessageWindow startWindow(L"IntroLateClose", &LateClose::Proc);
  HWND starter = startWindow.Get();
  test::TempFolder tree("lang");
  test::GameInstallation game("v10004");
  for (const char* folder : {"a", "b", "c"}) {
    test::MakeFolder(tree / folder);
    for (const char* file : {"1", "2", "3"}) test::WriteBytes(tree / folder + "\\" + file, "");
  }
  test::WriteBytes(tree / "text.cod", "table");
  CreateIntro(std::vector<std::string>(5000, tree.Path()));
  LateClose::intro = intro.Handle();
  LateClose::game = game / "1602.exe";
  LateClose::copy = tree / "1602.exe";
  LateClose::visibleAtClose = false;
  PostMessageW(starter, LateClose::kStart, 0, 0);

  ShowAndCheck();
  EXPECT_TRUE(LateClose::visibleAtClose);
  EXPECT_TRUE(IsWindow(intro.Handle()));
  EXPECT_FALSE(IsWindowVisible(intro.Handle()));
  // The backup lies where the search found the game: in the tree, which
  // holds the game only after the close.
  EXPECT_EQ(test::ReadBytes(tree / "textcod.bak"), "table") << "the search went on after the close";
  ASSERT_EQ(messages.size(), 1u) << "the check went on to its end";
  EXPECT_EQ(win::Narrow(messages[0].text), kGameVersionWarning);
  EXPECT_TRUE(flow.GameFound());
}

}  // namespace
}  // namespace havenlicht

namespace havenlicht {
namespace {

// A fixture path as the journal holds it.
std::string Utf8(const std::string& fixturePath) { return *win::PathToUtf8(test::WidePath(fixturePath)); }

// An installation cut off in the middle: the new table in place, the old one
// kept, scene 0 half written; or cut off while the package was deleted.
TEST_F(GameCheckTest, AnInterruptedInstallationIsSettledBeforeTheTableIsBackedUp) {
  struct Case {
    const char* what;
    JournalStage stage;
    bool ownPackage;  // the package beside the program
    bool listed;      // the game lists the campaign as the run left it
    const char* message;
    win::MessageIcon icon;
    bool gameFound;
  };
  const Case cases[] = {
      {"undone", JournalStage::Changing, false, true, kInstallationUndoneMessage, win::MessageIcon::Information, true},
      {"finished", JournalStage::InPlace, false, true, kInstallationFinishedMessage, win::MessageIcon::Information,
       true},
      {"finished, own package", JournalStage::InPlace, true, true, kInstallationFinishedMessage,
       win::MessageIcon::Information, false},
      // The journal says every scene was in place, but the table does not
      // list the campaign: nothing is said to be installed, the package stays.
      {"not confirmed, own package", JournalStage::InPlace, true, false, kInstallationUnconfirmedMessage,
       win::MessageIcon::Warning, true},
  };
  const std::array<std::string, kMaxScenes> names = {"Nordmeer", "", "", "", ""};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    visibleAtBox.clear();
    test::GameInstallation game("v10005");
    test::TempFolder package("pkg");
    // The package's files lie in the folder its journal names; for the own
    // package that is the program's folder.
    Flow windowFlow(c.ownPackage ? test::WidePath(package.Path()) : kProgramFolder);
    IntroWindow window;
    const std::string oldTable = test::ReadBytes(game / "text.cod");
    const std::string newTable = c.listed ? test::TableListing(names) : "the new table";
    test::WriteBytes(game / "textcod.bak", "alte Sicherung");
    test::WriteBytes(game / "text.cod.havenlicht-alt", oldTable);
    test::WriteBytes(game / "text.cod", newTable);
    test::WriteBytes(game / "Szenes\\Nordmeer0.szs", "header + scene");
    test::WriteBytes(package / "Nordmeer0.szs", "scene");
    Journal journal;
    journal.stage = c.stage;
    journal.packageFolder = Utf8(package.Path());
    journal.entries = {
        {JournalRole::Installed, Utf8(game / "text.cod"), Utf8(game / "text.cod.havenlicht-alt")},
        {JournalRole::Installed, Utf8(game / "Szenes\\Nordmeer0.szs"), "", std::nullopt, 14},
        {JournalRole::Package, Utf8(package / "Nordmeer0.szs"), "", test::MarkOf(package / "Nordmeer0.szs")}};
    journal.sceneLines.assign(names.begin(), names.end());
    test::WriteBytes(game / kJournalFileName, EncodeJournal(journal));
    test::AppPathsEntry entry(game.Path().substr(0, game.Path().size() - 1));
    window.Create();
    windowFlow.FileFind.SetSearchRoots({test::WidePath(empty.Path())});

    ShowAndCheck(window, windowFlow);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, win::Widen(c.message));
    EXPECT_EQ(messages[0].caption, L"Hinweis");
    EXPECT_EQ(messages[0].icon, c.icon);
    EXPECT_EQ(windowFlow.GameFound(), c.gameFound);
    EXPECT_FALSE(test::FileExists(game / kJournalFileName));
    EXPECT_FALSE(test::FileExists(game / "text.cod.havenlicht-alt"));
    if (c.stage == JournalStage::Changing) {
      EXPECT_EQ(test::ReadBytes(game / "text.cod"), oldTable);
      EXPECT_EQ(test::ReadBytes(game / "textcod.bak"), oldTable) << "backed up after the undo";
      EXPECT_FALSE(test::FileExists(game / "Szenes\\Nordmeer0.szs"));
      EXPECT_TRUE(test::FileExists(package / "Nordmeer0.szs"));
    } else {
      EXPECT_EQ(test::ReadBytes(game / "text.cod"), newTable);
      EXPECT_TRUE(test::FileExists(game / "Szenes\\Nordmeer0.szs"));
      // Only the package beside the program is removed, and only once the
      // game lists the campaign; another folder's package stays complete.
      EXPECT_EQ(test::FileExists(package / "Nordmeer0.szs"), !(c.ownPackage && c.listed));
      EXPECT_EQ(test::ReadBytes(game / "textcod.bak"), c.gameFound ? newTable : "alte Sicherung");
    }
  }
}

// A run into the VirtualStore of a game under Program Files keeps its journal
// there; the start undoes it, and backs up the table the game reads after
// the undo: the game folder's own again.
TEST_F(GameCheckTest, AnInterruptedInstallationIntoTheVirtualStoreIsUndone) {
  test::ProtectedGameFolders folders;
  const std::string& gameFolder = folders.folder;
  test::FolderRemovedAtExit& game = folders.game;
  test::FolderRemovedAtExit& store = folders.store;
  const std::string realTable = test::ReadBytes(game / "text.cod");
  test::MakeFolder(store / "Szenes");
  test::TempFolder package("pkg");
  test::WriteBytes(store / "text.cod", "the table the run made");
  test::WriteBytes(store / "Szenes\\Nordmeer0.szs", "half a scene");
  test::WriteBytes(package / "Nordmeer0.szs", "scene");
  Journal journal;
  journal.stage = JournalStage::Changing;
  journal.packageFolder = Utf8(package.Path());
  journal.entries = {{JournalRole::Installed, Utf8(store / "text.cod"), ""},
                     {JournalRole::Installed, Utf8(store / "Szenes\\Nordmeer0.szs"), ""},
                     {JournalRole::Package, Utf8(package / "Nordmeer0.szs"), ""}};
  test::WriteBytes(store / kJournalFileName, EncodeJournal(journal));
  test::AppPathsEntry entry(gameFolder.substr(0, gameFolder.size() - 1));
  CreateIntro({empty.Path()});

  ShowAndCheck();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, win::Widen(kInstallationUndoneMessage));
  EXPECT_TRUE(flow.GameFound());
  EXPECT_EQ(test::SnapshotTree(store.Path()), test::TreeSnapshot{});
  EXPECT_TRUE(test::FileExists(package / "Nordmeer0.szs"));
  EXPECT_EQ(test::ReadBytes(game / "textcod.bak"), realTable);
  EXPECT_EQ(test::ReadBytes(game / "text.cod"), realTable);
}

// A journal that cannot be read changes nothing, is named to the player, and
// nothing is installed over it: the program ends.
TEST_F(GameCheckTest, AnUnreadableJournalIsNamedAndNothingIsChanged) {
  Journal journal;
  journal.packageFolder = "P\\";
  std::string laterVersion = EncodeJournal(journal);
  laterVersion[8] = 9;
  for (const std::string& bytes : {std::string("not a journal"), laterVersion}) {
    messages.clear();
    visibleAtBox.clear();
    Flow windowFlow(kProgramFolder);
    IntroWindow window;
    test::GameInstallation game("v10005");
    test::WriteBytes(game / "textcod.bak", "alte Sicherung");
    test::WriteBytes(game / kJournalFileName, bytes);
    const test::TreeSnapshot before = test::SnapshotTree(game.Path());
    test::AppPathsEntry entry(game.Path().substr(0, game.Path().size() - 1));
    window.Create();
    windowFlow.FileFind.SetSearchRoots({test::WidePath(empty.Path())});

    ShowAndCheck(window, windowFlow);
    ASSERT_EQ(messages.size(), 1u);
    const std::wstring journalPath = test::WidePath(game.Path()) + win::Widen(kJournalFileName);
    EXPECT_EQ(messages[0].text,
              win::Widen(kUnreadableJournalBefore) + journalPath + win::Widen(kUnreadableJournalAfter));
    EXPECT_NE(messages[0].text.find(journalPath), std::wstring::npos);
    EXPECT_EQ(messages[0].caption, L"Fehler");
    EXPECT_EQ(messages[0].icon, win::MessageIcon::Error);
    EXPECT_FALSE(windowFlow.GameFound());
    EXPECT_EQ(windowFlow.Outcome(), ExitCode::Refused);
    EXPECT_EQ(test::DescribeDifference(before, test::SnapshotTree(game.Path())), "");
  }
}

}  // namespace
}  // namespace havenlicht
