// The link checks of the file layer on ordinary folders and files that lie
// deeper than the system's old path limit (nothing there is a link, so
// nothing may be refused), and folders swapped for links once held.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "fs/Handle.h"
#include "fs/Session.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "support/SmallDrive.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// Runs `action`, which must fail as a refused link; `what` names what it
// would have done through the link.
template <typename Action>
void ExpectLinkRefused(Action action, const char* what) {
  try {
    action();
    ADD_FAILURE() << what;
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), fs::kLinkRefusedCode) << what;
  }
}

class DeepFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    deep_ = test::WidePath(folder_.Path());
    while (deep_.size() < 300) {
      deep_ += L"Ein recht langer Ordnername fuer die Pruefung\\";
      ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deep_).c_str(), nullptr)) << GetLastError();
    }
  }
  void TearDown() override {
    for (const wchar_t* name : {L"text.cod", L"text.txt", L"textcod.bak"})
      DeleteFileW((L"\\\\?\\" + deep_ + name).c_str());
    for (std::wstring p = deep_; p.size() > test::WidePath(folder_.Path()).size();) {
      RemoveDirectoryW((L"\\\\?\\" + p).c_str());
      p.resize(p.find_last_of(L'\\', p.size() - 2) + 1);
    }
  }
  test::TempFolder folder_{"deeplinks"};
  std::wstring deep_;
};

TEST_F(DeepFolderTest, TheFolderIsHeldAndItsFilesAreWrittenReadCopiedAndRenamed) {
  fs::Session session;
  const fs::Folder* held = nullptr;
  ASSERT_NO_THROW(held = &session.Hold(deep_));
  ASSERT_NO_THROW(held->WriteWhole(L"text.cod", "Tabelle"));
  EXPECT_EQ(held->OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100), "Tabelle");
  EXPECT_NO_THROW(held->CopyReplacing(*held, L"text.cod", L"textcod.bak", 100));
  EXPECT_EQ(held->OpenRead(L"textcod.bak", fs::Sharing::Read).ReadAll(100), "Tabelle");
  ASSERT_NO_THROW(held->Rename(L"textcod.bak", L"text.txt"));
  EXPECT_EQ(held->OpenRead(L"text.txt", fs::Sharing::Read).ReadAll(100), "Tabelle");
  EXPECT_TRUE(held->Remove(L"text.txt", fs::ReadOnly::Keep));
  EXPECT_FALSE(held->Has(L"text.txt"));
}

TEST_F(DeepFolderTest, ALinkThereIsStillRefused) {
  test::TempFolder outside("outside");
  test::WriteBytes(outside / "fremd.txt", "someone else's");
  const std::string link = std::string(deep_.begin(), deep_.end()) + "text.cod";
  if (!test::MakeSymbolicLink(link, outside / "fremd.txt", false)) GTEST_SKIP() << "no symbolic link made there";
  fs::Session session;
  const fs::Folder& held = session.Hold(deep_);
  ExpectLinkRefused([&] { held.WriteWhole(L"text.cod", "Tabelle"); }, "written through the link");
  EXPECT_THROW(held.OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100), InOutError);
  test::RemoveSymbolicLink(link, false);
  EXPECT_EQ(test::ReadBytes(outside / "fremd.txt"), "someone else's");
}

// Beyond the final-path limit the path below the volume is compared: the
// same path on another drive is another folder, told by the volume.
TEST_F(DeepFolderTest, ALinkToTheSamePathOnAnotherDriveIsRefused) {
  if (!test::SmallDriveAvailable()) GTEST_SKIP() << "no drive T: (a small RAM drive) here";
  const std::wstring below = deep_.substr(2);  // "\\users\\...\\", without "C:"
  std::vector<std::wstring> made;
  for (std::size_t end = below.find(L'\\', 1); end != std::wstring::npos; end = below.find(L'\\', end + 1)) {
    const std::wstring folder = L"\\\\?\\T:" + below.substr(0, end);
    if (CreateDirectoryW(folder.c_str(), nullptr)) made.push_back(folder);
  }
  const std::wstring otherFile = L"\\\\?\\T:" + below + L"text.cod";
  {
    fs::FileHandle file(CreateFileW(otherFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file.Valid());
    DWORD written = 0;
    WriteFile(file.Get(), "other drive", 11, &written, nullptr);
  }
  const std::string link = win::Narrow(deep_) + "text.cod";
  const bool linked = test::MakeSymbolicLink(link, "T:" + win::Narrow(below) + "text.cod", false);
  if (linked) {
    fs::Session session;
    const fs::Folder& held = session.Hold(deep_);
    ExpectLinkRefused([&] { held.WriteWhole(L"text.cod", "Tabelle"); }, "written on drive T:");
    ExpectLinkRefused([&] { held.OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100); }, "read");
    test::RemoveSymbolicLink(link, false);
  }
  std::string bytes(32, '\0');
  {
    fs::FileHandle file(
        CreateFileW(otherFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD got = 0;
    ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
  }
  DeleteFileW(otherFile.c_str());
  for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(it->c_str());
  if (!linked) GTEST_SKIP() << "no symbolic link made there";
  EXPECT_EQ(bytes, "other drive");
}

// Moves the held folder's parent away and puts a link to `outside` where
// the folder was; false where the system refuses either (Windows refuses to
// rename a folder above an open one).
bool SwapParentForALink(const std::string& base, const std::string& outside) {
  const std::string moved = base.substr(0, base.size() - 1) + "-alt";
  if (!MoveFileW(test::WidePath(base).c_str(), test::WidePath(moved).c_str())) return false;
  test::MakeFolder(base);
  return test::MakeSymbolicLink(base + "Spiel", outside, true);
}

// A held folder cannot be moved away or replaced: it is held without
// letting others delete it.
TEST(HeldFolderTest, AHeldFolderCannotBeMovedAway) {
  test::TempFolder base("held");
  test::MakeFolder(base / "Spiel");
  fs::Session session;
  session.Hold(test::WidePath(base / "Spiel"));
  EXPECT_FALSE(MoveFileW(test::WidePath(base / "Spiel").c_str(), test::WidePath(base / "Spiel-alt").c_str()));
  EXPECT_FALSE(RemoveDirectoryW(test::WidePath(base / "Spiel").c_str()));
}

// A folder held, then found elsewhere (its parent moved) with a link to
// another folder where it was: nothing opened relative to the held handle
// is taken for the folder's file any more, and nothing reaches the folder
// the link leads to.
TEST(HeldFolderTest, AFolderSwappedForALinkAfterItWasHeldLeadsNowhere) {
  test::TempFolder outside("outside");
  test::TempFolder holder("memo");
  const std::string base = holder / "Basis\\";
  const std::string game = base + "Spiel";
  test::MakeFolder(base);
  test::MakeFolder(game);
  test::WriteBytes(game + "\\text.cod", "Tabelle");
  test::WriteBytes(outside / "text.cod", "someone else's");

  fs::Session session;
  const fs::Folder& held = session.Hold(test::WidePath(game));
  ASSERT_EQ(held.OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100), "Tabelle");
  if (!SwapParentForALink(base, outside.Path())) GTEST_SKIP() << "the held folder cannot be moved here";
  ExpectLinkRefused([&] { held.OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100); },
                    "read where the folder no longer lies");
  EXPECT_THROW(held.WriteWhole(L"text.cod", "neu"), InOutError);
  ExpectLinkRefused([&] { held.Remove(L"text.cod", fs::ReadOnly::Keep); }, "removed where the folder no longer lies");
  // A new session holding the path reaches what the path leads to now: the
  // folder the link names, known by its own identity.
  fs::Session next;
  const fs::Folder& linked = next.Hold(test::WidePath(game));
  EXPECT_NE(linked.Id(), held.Id());
  EXPECT_EQ(linked.OpenRead(L"text.cod", fs::Sharing::Read).ReadAll(100), "someone else's");
  test::RemoveSymbolicLink(game, true);
  EXPECT_EQ(test::ReadBytes(outside / "text.cod"), "someone else's");
  EXPECT_EQ(test::ReadBytes(holder / "Basis-alt\\Spiel\\text.cod"), "Tabelle");
}

// A folder in a held folder is opened relative to it and checked against
// its place: after the parent was moved and a link put where it was, the
// scene folder is refused rather than taken from where the link leads.
TEST(HeldFolderTest, AFolderInAHeldFolderIsHeldOnlyWhereItReallyLies) {
  test::TempFolder outside("outside");
  test::TempFolder holder("memo");
  const std::string base = holder / "Basis\\";
  const std::string game = base + "Spiel";
  test::MakeFolder(base);
  test::MakeFolder(game);
  test::MakeFolder(game + "\\Szenes");
  test::MakeFolder(outside / "Szenes");
  const std::wstring scenes = test::WidePath(game + "\\Szenes\\");
  {
    fs::Session session;
    session.Hold(test::WidePath(game + "\\"));
    EXPECT_NE(session.HoldIfPresent(scenes), nullptr);
  }
  fs::Session session;
  session.Hold(test::WidePath(game + "\\"));
  if (!SwapParentForALink(base, outside.Path())) GTEST_SKIP() << "the held folder cannot be moved here";
  ExpectLinkRefused([&] { session.HoldIfPresent(scenes); }, "the scene folder held after its parent moved");
  test::RemoveSymbolicLink(game, true);
}

}  // namespace
}  // namespace havenlicht
