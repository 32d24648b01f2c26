// The link checks of the file layer on ordinary folders and files that lie
// deeper than the system's old path limit (nothing there is a link, so
// nothing may be refused), and with the folders' places remembered through
// a run.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/Error.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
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
    EXPECT_EQ(e.Code(), win::kLinkRefusedCode) << what;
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
  EXPECT_NO_THROW(win::HeldFolder::HoldIfPresent(deep_));
  const std::wstring table = deep_ + L"text.cod";
  ASSERT_NO_THROW(win::WriteWholeFile(table, "Tabelle"));
  EXPECT_EQ(win::ReadWholeFile(table, win::Sharing::Read), "Tabelle");
  EXPECT_TRUE(win::CopyFileReplacing(table, deep_ + L"textcod.bak"));
  EXPECT_EQ(win::ReadWholeFile(deep_ + L"textcod.bak", win::Sharing::Read), "Tabelle");
  ASSERT_NO_THROW(win::RenameFile(deep_ + L"textcod.bak", deep_ + L"text.txt"));
  EXPECT_EQ(win::ReadWholeFile(deep_ + L"text.txt", win::Sharing::Read), "Tabelle");
  EXPECT_TRUE(win::DeleteFileIfPresent(deep_ + L"text.txt"));
  EXPECT_FALSE(win::IsFile(deep_ + L"text.txt"));
}

TEST_F(DeepFolderTest, ALinkThereIsStillRefused) {
  test::TempFolder outside("outside");
  test::WriteBytes(outside / "fremd.txt", "someone else's");
  const std::string link = std::string(deep_.begin(), deep_.end()) + "text.cod";
  if (!test::MakeSymbolicLink(link, outside / "fremd.txt", false)) GTEST_SKIP() << "no symbolic link made there";
  ExpectLinkRefused([&] { win::WriteWholeFile(deep_ + L"text.cod", "Tabelle"); }, "written through the link");
  EXPECT_THROW(win::ReadWholeFile(deep_ + L"text.cod", win::Sharing::Read), InOutError);
  test::RemoveSymbolicLink(link, false);
  EXPECT_EQ(test::ReadBytes(outside / "fremd.txt"), "someone else's");
}

// A folder whose place was remembered, then swapped for a link to another
// folder: nothing opened through the link is taken for the folder's file.
TEST(FolderPathMemoTest, AFolderSwappedForALinkAfterItsPlaceWasRememberedLeadsNowhere) {
  test::TempFolder base("memo"), outside("outside");
  const std::string game = base / "Spiel";
  test::MakeFolder(game);
  test::WriteBytes(game + "\\text.cod", "Tabelle");
  test::WriteBytes(outside / "text.cod", "someone else's");
  const std::wstring table = test::WidePath(game + "\\text.cod");

  const win::FolderPathMemo memo;
  ASSERT_EQ(win::ReadWholeFile(table, win::Sharing::Read), "Tabelle");
  ASSERT_TRUE(MoveFileW(test::WidePath(game).c_str(), test::WidePath(base / "Spiel-alt").c_str()));
  if (!test::MakeSymbolicLink(game, outside.Path(), true)) GTEST_SKIP() << "no symbolic link made there";
  ExpectLinkRefused([&] { win::ReadWholeFile(table, win::Sharing::Read); }, "read through the link");
  EXPECT_THROW(win::WriteWholeFile(table, "neu"), InOutError);
  EXPECT_FALSE(win::DeleteFileIfPresent(table));
  test::RemoveSymbolicLink(game, true);
  EXPECT_EQ(test::ReadBytes(outside / "text.cod"), "someone else's");
}

// A folder in a held folder is checked against its parent's place: after
// the parent was swapped for a link (Windows refuses to rename a held
// folder, Wine does not), the folder found through the link is refused.
TEST(FolderPathMemoTest, AFolderInAHeldFolderIsHeldOnlyWhereItReallyLies) {
  test::TempFolder base("memo"), outside("outside");
  const std::string game = base / "Spiel";
  test::MakeFolder(game);
  test::MakeFolder(game + "\\Szenes");
  test::MakeFolder(outside / "Szenes");
  const std::wstring scenes = test::WidePath(game + "\\Szenes\\");

  const win::FolderPathMemo memo;
  const win::HeldFolder held = win::HeldFolder::HoldIfPresent(test::WidePath(game + "\\"));
  ASSERT_TRUE(held.Held());
  EXPECT_TRUE(win::HeldFolder::HoldIfPresent(scenes).Held());
  if (!MoveFileW(test::WidePath(game).c_str(), test::WidePath(base / "Spiel-alt").c_str()))
    GTEST_SKIP() << "the held folder cannot be renamed here";
  if (!test::MakeSymbolicLink(game, outside.Path(), true)) GTEST_SKIP() << "no symbolic link made there";
  ExpectLinkRefused([&] { win::HeldFolder::HoldIfPresent(scenes); }, "the scene folder outside was held");
  test::RemoveSymbolicLink(game, true);
}

}  // namespace
}  // namespace havenlicht
