// The link checks of the file layer on ordinary folders and files that lie
// deeper than the system's old path limit (nothing there is a link, so
// nothing may be refused), and folders swapped for links once held.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "support/SmallDrive.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/FileSession.h"
#include "win/Handles.h"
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
  win::FileSession session;
  const win::HeldFolder* held = nullptr;
  ASSERT_NO_THROW(held = &session.Hold(deep_));
  ASSERT_NO_THROW(win::WriteWholeFile(session, *held, L"text.cod", "Tabelle"));
  EXPECT_EQ(win::ReadWholeFile(session, *held, L"text.cod", win::Sharing::Read, 100), "Tabelle");
  EXPECT_NO_THROW(win::CopyFileReplacing(session, *held, L"text.cod", *held, L"textcod.bak", 100));
  EXPECT_EQ(win::ReadWholeFile(session, *held, L"textcod.bak", win::Sharing::Read, 100), "Tabelle");
  ASSERT_NO_THROW(win::RenameFile(session, *held, L"textcod.bak", L"text.txt"));
  EXPECT_EQ(win::ReadWholeFile(session, *held, L"text.txt", win::Sharing::Read, 100), "Tabelle");
  EXPECT_TRUE(win::DeleteFileIfPresent(session, *held, L"text.txt"));
  EXPECT_FALSE(win::IsFileIn(*held, L"text.txt"));
}

TEST_F(DeepFolderTest, ALinkThereIsStillRefused) {
  test::TempFolder outside("outside");
  test::WriteBytes(outside / "fremd.txt", "someone else's");
  const std::string link = std::string(deep_.begin(), deep_.end()) + "text.cod";
  if (!test::MakeSymbolicLink(link, outside / "fremd.txt", false)) GTEST_SKIP() << "no symbolic link made there";
  win::FileSession session;
  const win::HeldFolder& held = session.Hold(deep_);
  ExpectLinkRefused([&] { win::WriteWholeFile(session, held, L"text.cod", "Tabelle"); }, "written through the link");
  EXPECT_THROW(win::ReadWholeFile(session, held, L"text.cod", win::Sharing::Read, 100), InOutError);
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
    win::FileHandle file(CreateFileW(otherFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file.Valid());
    DWORD written = 0;
    WriteFile(file.Get(), "other drive", 11, &written, nullptr);
  }
  const std::string link = win::Narrow(deep_) + "text.cod";
  const bool linked = test::MakeSymbolicLink(link, "T:" + win::Narrow(below) + "text.cod", false);
  if (linked) {
    win::FileSession session;
    const win::HeldFolder& held = session.Hold(deep_);
    ExpectLinkRefused([&] { win::WriteWholeFile(session, held, L"text.cod", "Tabelle"); }, "written on drive T:");
    ExpectLinkRefused([&] { win::ReadWholeFile(session, held, L"text.cod", win::Sharing::Read, 100); }, "read");
    test::RemoveSymbolicLink(link, false);
  }
  std::string bytes(32, '\0');
  {
    win::FileHandle file(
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
  win::FileSession session;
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

  win::FileSession session;
  const win::HeldFolder& held = session.Hold(test::WidePath(game));
  ASSERT_EQ(win::ReadWholeFile(session, held, L"text.cod", win::Sharing::Read, 100), "Tabelle");
  if (!SwapParentForALink(base, outside.Path())) GTEST_SKIP() << "the held folder cannot be moved here";
  ExpectLinkRefused([&] { win::ReadWholeFile(session, held, L"text.cod", win::Sharing::Read, 100); },
                    "read where the folder no longer lies");
  EXPECT_THROW(win::WriteWholeFile(session, held, L"text.cod", "neu"), InOutError);
  EXPECT_FALSE(win::DeleteFileIfPresent(session, held, L"text.cod"));
  // A new session holding the path meets the link.
  win::FileSession next;
  ExpectLinkRefused([&] { next.Hold(test::WidePath(game)); }, "the link held");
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
    win::FileSession session;
    session.Hold(test::WidePath(game + "\\"));
    EXPECT_NE(session.HoldIfPresent(scenes), nullptr);
  }
  win::FileSession session;
  session.Hold(test::WidePath(game + "\\"));
  if (!SwapParentForALink(base, outside.Path())) GTEST_SKIP() << "the held folder cannot be moved here";
  ExpectLinkRefused([&] { session.HoldIfPresent(scenes); }, "the scene folder held after its parent moved");
  test::RemoveSymbolicLink(game, true);
}

}  // namespace
}  // namespace havenlicht
