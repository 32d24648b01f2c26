// The link checks of the file layer on ordinary folders and files that lie
// deeper than the system's old path limit: nothing there is a link, so
// nothing may be refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/Error.h"
#include "support/Files.h"
#include "support/Links.h"
#include "support/PathText.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"

namespace havenlicht {
namespace {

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
  try {
    win::WriteWholeFile(deep_ + L"text.cod", "Tabelle");
    ADD_FAILURE() << "written through the link";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), win::kLinkRefusedCode);
  }
  EXPECT_THROW(win::ReadWholeFile(deep_ + L"text.cod", win::Sharing::Read), InOutError);
  test::RemoveSymbolicLink(link, false);
  EXPECT_EQ(test::ReadBytes(outside / "fremd.txt"), "someone else's");
}

}  // namespace
}  // namespace havenlicht
