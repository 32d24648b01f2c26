// Links planted in the game folder by someone who may write it: no write,
// rename or deletion of the program reaches what a link points to. Under
// Wine the links are Unix symbolic links (support/Links.h), which Wine 8
// follows on every call, also on deletions and renames.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "fs/Session.h"
#include "install/InstallJournal.h"
#include "install/InstallRun.h"
#include "install/InstallScenario.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "support/SilentInstallView.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::WidePath;
using test::WriteBytes;

constexpr char kForeign[] = "a file of someone else's, outside the game";

bool IsReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

class LinkRefusalTest : public testing::Test {
 protected:
  void SetUp() override {
    test::MakeFolder(outside / "Ordner");
    RenewOutside();
    const bool made = test::MakeSymbolicLink(game / "probe", outside / "fremd.txt", false);
    const bool works = made && test::FileExists(game / "probe");
    test::RemoveSymbolicLink(game / "probe", false);
    if (!works) GTEST_SKIP() << "the system makes no symbolic links here";
  }
  void TearDown() override { RemoveLinks(); }

  void RenewOutside() {
    WriteBytes(outside / "fremd.txt", kForeign);
    WriteBytes(outside / "Ordner\\drin.txt", kForeign);
  }

  // A link in the game folder (or at a full path), removed as itself at the end.
  void Link(const std::string& name, const std::string& target, bool folder = false) {
    const std::string path = name.find(':') != std::string::npos ? name : game / name;
    ASSERT_TRUE(test::MakeSymbolicLink(path, target, folder)) << name;
    links_.push_back({path, folder});
  }
  void RemoveLinks() {
    for (const auto& [path, folder] : links_) test::RemoveSymbolicLink(path, folder);
    links_.clear();
  }

  // Whatever happened: the files outside are as they were.
  void ExpectOutsideUnchanged(const std::string& what) {
    EXPECT_EQ(test::SnapshotTree(outside.Path()),
              (test::TreeSnapshot{{"fremd.txt", kForeign}, {"Ordner\\drin.txt", kForeign}}))
        << what;
  }

  test::TempFolder game{"game"};
  test::TempFolder outside{"outside"};
  std::vector<std::pair<std::string, bool>> links_;
};

// Each operation of the file layer on a name that is a link to a file
// outside: refused, the file outside untouched.
TEST_F(LinkRefusalTest, TheFileLayerRefusesALinkForEveryKindOfAccess) {
  WriteBytes(game / "quelle.szs", "the package's scene");
  const std::wstring source = L"quelle.szs";
  using Operation = std::function<void(fs::Session&, const fs::Folder&, const std::wstring&)>;
  struct Case {
    const char* what;
    std::function<bool(const std::wstring&)> refused;  // true when the operation was refused
  };
  auto throws = [this](Operation operation) {
    return [this, operation](const std::wstring& link) {
      fs::Session session;
      const fs::Folder& folder = session.Hold(WidePath(game.Path()));
      try {
        operation(session, folder, link);
        return false;
      } catch (const InOutError& e) {
        return e.Code() == fs::kLinkRefusedCode || e.Code() == ERROR_FILE_EXISTS;
      }
    };
  };
  using S = fs::Session;
  using F = fs::Folder;
  using N = std::wstring;
  const std::vector<Case> cases = {
      {"read", throws([](S&, const F& f, const N& n) { f.OpenRead(n, fs::Sharing::Read).ReadAll(1000); })},
      {"create", throws([](S&, const F& f, const N& n) { f.CreateOrEmpty(n, fs::Sharing::Read).Write("x"); })},
      {"create new", throws([](S&, const F& f, const N& n) { f.CreateNew(n, fs::Sharing::Read); })},
      {"write whole", throws([](S&, const F& f, const N& n) { f.WriteWhole(n, "x"); })},
      {"replace contents", throws([](S&, const F& f, const N& n) { f.Replace(n, "x"); })},
      {"prefixed copy", throws([&](S&, const F& f, const N& n) { f.CopyNew(f, source, n, "HEADER").Close(); })},
      {"copy to a new file", throws([&](S&, const F& f, const N& n) { f.CopyNew(f, source, n).Close(); })},
      {"rename away", throws([](S&, const F& f, const N& n) { f.Rename(n, L"weg.txt"); })},
      {"copy over", throws([&](S&, const F& f, const N& n) { f.CopyReplacing(f, source, n, 1000); })},
      {"copy from", throws([](S&, const F& f, const N& n) { f.CopyReplacing(f, n, L"weg.txt", 1000); })},
      {"delete", throws([](S&, const F& f, const N& n) { f.Remove(n, fs::ReadOnly::Keep); })},
      {"delete a run's file", throws([](S&, const F& f, const N& n) { f.Remove(n, fs::ReadOnly::Clear); })},
  };
  for (const auto& c : cases) {
    Link("textcod.bak", outside / "fremd.txt");
    EXPECT_TRUE(c.refused(L"textcod.bak")) << c.what;
    ExpectOutsideUnchanged(c.what);
    EXPECT_FALSE(test::FileExists(game / "weg.txt")) << c.what;
    RemoveLinks();
    RenewOutside();
  }
  // A link is never followed to a missing target either: nothing is made there.
  Link("text.txt", outside / "neu.txt");
  fs::Session session;
  const fs::Folder& folder = session.Hold(WidePath(game.Path()));
  EXPECT_THROW(folder.WriteWhole(L"text.txt", "x"), InOutError);
  EXPECT_THROW(folder.CreateOrEmpty(L"text.txt", fs::Sharing::Read), InOutError);
  EXPECT_THROW(folder.CopyNew(folder, source, L"text.txt").Close(), InOutError);
  EXPECT_FALSE(test::FileExists(outside / "neu.txt"));
}

// A rename over a link replaces the link itself: its target keeps its bytes
// and its read-only attribute.
TEST_F(LinkRefusalTest, ARenameOverALinkReplacesTheLinkOnly) {
  test::SetReadOnly(outside / "fremd.txt", true);
  Link("text.cod.havenlicht-alt", outside / "fremd.txt");
  WriteBytes(game / "text.cod", "the table");
  fs::Session session;
  session.Hold(WidePath(game.Path())).Rename(L"text.cod", L"text.cod.havenlicht-alt");
  EXPECT_EQ(ReadBytes(game / "text.cod.havenlicht-alt"), "the table");
  EXPECT_TRUE(IsReadOnly(outside / "fremd.txt"));
  test::SetReadOnly(outside / "fremd.txt", false);
  ExpectOutsideUnchanged("rename over");
}

// A folder reached by its path is held through the links on the way to it
// and at its own name, as the player or the system set them up; its
// identity is then its handle's. The same link reached relative to a held
// folder is inside that folder and stays refused.
TEST_F(LinkRefusalTest, AFolderIsHeldThroughTheLinksOnItsPathAndRefusedInsideAHeldFolder) {
  test::MakeFolder(game / "Szenes");
  {
    fs::Session session;
    EXPECT_NE(session.HoldIfPresent(WidePath(game / "Szenes\\")), nullptr);
    EXPECT_NE(session.HoldIfPresent(WidePath(game.Path())), nullptr);
    EXPECT_EQ(session.HoldIfPresent(WidePath(game / "Fehlt\\")), nullptr);
  }
  Link("Verweis", outside / "Ordner", true);
  fs::Session reference;
  const fs::Folder& target = reference.Hold(WidePath(outside / "Ordner\\"));
  // At the link's own name: the folder it leads to, known by its own identity.
  for (const char* folder : {"Verweis\\", "Verweis"}) {
    fs::Session session;
    const fs::Folder* held = session.HoldIfPresent(WidePath(game / folder));
    ASSERT_NE(held, nullptr) << folder;
    EXPECT_EQ(held->Id(), target.Id()) << folder;
    EXPECT_EQ(held->OpenRead(L"drin.txt", fs::Sharing::Read).ReadAll(1000), kForeign) << folder;
  }
  // The link reached relative to the held game folder.
  {
    fs::Session session;
    const fs::Folder& held = session.Hold(WidePath(game.Path()));
    try {
      held.Sub(L"Verweis");
      ADD_FAILURE() << "a link held relative to its folder";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.Code(), fs::kLinkRefusedCode);
    }
    // Also where its path names it once the game folder is held: a folder
    // directly inside a held one is reached through it.
    try {
      session.HoldIfPresent(WidePath(game / "Verweis\\"));
      ADD_FAILURE() << "a link inside a held folder held by its path";
    } catch (const InOutError& e) {
      EXPECT_EQ(e.Code(), fs::kLinkRefusedCode);
    }
  }
  // A link on the way to the folder.
  test::MakeFolder(outside / "Ordner\\Szenes");
  {
    fs::Session session;
    const fs::Folder* held = session.HoldIfPresent(WidePath(game / "Verweis\\Szenes\\"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Id(), reference.Hold(WidePath(outside / "Ordner\\Szenes\\")).Id());
  }
}

class LinkedInstallTest : public LinkRefusalTest {
 protected:
  std::optional<InstallOutcome> Install(const InstallPlan& plan, std::string& error) {
    win::SetMessageSink([](const win::Message&) {});
    test::SilentInstallView view;
    std::optional<InstallOutcome> outcome;
    try {
      outcome = RunInstallation(plan, view);
    } catch (const Error& e) {
      error = e.what();
    }
    win::SetMessageSink(nullptr);
    return outcome;
  }
};

// The scene folder made a link to a folder outside: the run stops before it
// changes anything, as on any failure of its first stage.
TEST_F(LinkedInstallTest, ARunStopsAtALinkedSceneFolder) {
  test::Setting setting(test::kScenarios[0], game.Path(), "");
  const std::string gameFolder = win::Narrow(setting.Plan().gameFolder);
  test::RemoveTree(gameFolder + "Szenes");
  Link(gameFolder + "Szenes", outside / "Ordner", true);
  const auto gameBefore = setting.Game();
  const auto packageBefore = setting.Package();
  std::string error;
  EXPECT_EQ(Install(setting.Plan(), error), std::nullopt);
  EXPECT_NE(error.find("4395"), std::string::npos) << error;
  EXPECT_EQ(setting.Game(), gameBefore);
  EXPECT_EQ(setting.Package(), packageBefore);
  ExpectOutsideUnchanged("linked scene folder");
}

// A name the run writes, made a link to a file outside before the run: the
// run may fail or complete, but the file outside is never written, moved or
// deleted, neither by the run nor by the next start's recovery.
TEST_F(LinkedInstallTest, NoNameTheRunWritesLeadsOutside) {
  const char* names[] = {"text.txt",
                         "Text.txt",
                         "Kampagnensample.szs",
                         "Szenes\\Nordmeer0.szs",
                         "Szenes\\Nordmeer3.szs.havenlicht-alt",
                         "text.cod.havenlicht-neu",
                         "text.cod.havenlicht-alt",
                         "text.cod.havenlicht-alt.hl-neu",
                         "Havenlicht-Installation.journal.neu"};
  for (const char* name : names) {
    test::TempFolder gameParent("links");
    test::Setting setting(test::kScenarios[0], gameParent.Path(), "");
    const std::string gameFolder = win::Narrow(setting.Plan().gameFolder);
    Link(gameFolder + name, outside / "fremd.txt");
    std::string error;
    const std::optional<InstallOutcome> outcome = Install(setting.Plan(), error);
    ExpectOutsideUnchanged(std::string("run, ") + name);
    RecoverInterruptedInstallation(setting.Plan().gameFolder, setting.Plan().packageFolder);
    test::BackUpTable(setting.Plan().gameFolder);
    ExpectOutsideUnchanged(std::string("recovery, ") + name);
    // A completed run left its scenes in place, not outside.
    if (outcome == InstallOutcome::Installed) {
      EXPECT_TRUE(test::FileExists(gameFolder + "Szenes\\Nordmeer3.szs")) << name;
    }
    RemoveLinks();
    RenewOutside();
  }
}

// A genuine journal whose files were replaced by links: the recovery neither
// deletes nor moves what they point to.
TEST_F(LinkRefusalTest, TheRecoveryDoesNotFollowLinks) {
  for (JournalStage stage : {JournalStage::Changing, JournalStage::InPlace}) {
    test::MakeFolder(game / "Szenes");
    Journal journal;
    journal.stage = stage;
    journal.packageFolder = *win::PathToUtf8(WidePath(outside.Path()));
    const std::string folder = *win::PathToUtf8(WidePath(game.Path()));
    journal.entries = {{JournalRole::Working, folder + "text.txt", ""},
                       {JournalRole::Installed, folder + "text.cod", folder + "text.cod.havenlicht-alt"},
                       {JournalRole::Installed, folder + "Szenes\\Nordmeer0.szs", ""}};
    WriteBytes(game / "text.cod", "the run's table");
    Link("text.txt", outside / "fremd.txt");
    Link("text.cod.havenlicht-alt", outside / "fremd.txt");
    Link("Szenes\\Nordmeer0.szs", outside / "Ordner\\drin.txt");
    WriteBytes(game / kJournalFileName, EncodeJournal(journal));
    RecoverInterruptedInstallation(WidePath(game.Path()), WidePath(outside.Path()));
    ExpectOutsideUnchanged(stage == JournalStage::Changing ? "undo" : "finish");
    RemoveLinks();
    RenewOutside();
    test::RemoveTree(game.Path());
    test::MakeFolder(game.Path());
  }
}

}  // namespace
}  // namespace havenlicht
