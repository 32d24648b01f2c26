// Replacing a file's contents while its earlier content is kept under a
// backup name, and a failure at the last step, which must leave the old
// content under the file's own name.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/Error.h"
#include "support/Files.h"
#include "support/PathText.h"
#include "win/FileEvents.h"
#include "win/FileIo.h"
#include "win/Handles.h"

namespace havenlicht {
namespace {

struct Replacing : testing::Test {
  test::TempFolder folder{"replace"};
  std::wstring target = test::WidePath(folder / "text.cod");
  std::wstring backup = test::WidePath(folder / "text.cod.alt");
  std::wstring temporary = test::WidePath(folder / "text.cod.neu");
};

TEST_F(Replacing, TheEarlierContentEndsUnderTheBackupName) {
  test::WriteBytes(folder / "text.cod", "alt");
  win::ReplaceFileContents(target, "neu", {temporary, false, backup});
  EXPECT_EQ(test::ReadBytes(folder / "text.cod"), "neu");
  EXPECT_EQ(test::ReadBytes(folder / "text.cod.alt"), "alt");
  EXPECT_FALSE(test::FileExists(folder / "text.cod.neu"));
}

TEST_F(Replacing, AMissingTargetIsMadeAndNoBackupAppears) {
  win::ReplaceFileContents(target, "neu", {temporary, false, backup});
  EXPECT_EQ(test::ReadBytes(folder / "text.cod"), "neu");
  EXPECT_FALSE(test::FileExists(folder / "text.cod.alt"));
}

// The new content cannot take the name (another program holds it just
// then): the earlier content goes back under the file's own name.
TEST_F(Replacing, AFailedLastMovePutsTheEarlierContentBack) {
  test::WriteBytes(folder / "text.cod", "alt");
  win::FileHandle held;
  win::SetFileOperationObserver([&](win::FileOperation kind, const std::wstring& path) {
    if (kind == win::FileOperation::MoveTo && path == target && !held.Valid())
      held = win::FileHandle(
          CreateFileW(temporary.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  });
  EXPECT_THROW(win::ReplaceFileContents(target, "neu", {temporary, false, backup}), InOutError);
  win::SetFileOperationObserver(nullptr);
  ASSERT_TRUE(held.Valid());
  held.Close();
  EXPECT_EQ(test::ReadBytes(folder / "text.cod"), "alt");
  EXPECT_FALSE(test::FileExists(folder / "text.cod.alt"));
}

// A copy with a prefix comes back open and unflushed; its bytes are whole
// once it is closed.
TEST(PrefixedCopyTest, ThePrefixAndEveryByteOfTheSourceAcrossPieces) {
  test::TempFolder folder("prefixed");
  std::string scene(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < scene.size(); ++i) scene[i] = static_cast<char>(i * 31 + i / 4096);
  test::WriteBytes(folder / "quelle.szs", scene);
  win::OutFile copy =
      win::WritePrefixedCopy(test::WidePath(folder / "quelle.szs"), test::WidePath(folder / "ziel.szs"), "KOPF");
  copy.Flush();
  copy.Close();
  EXPECT_TRUE(test::ReadBytes(folder / "ziel.szs") == "KOPF" + scene);
}

}  // namespace
}  // namespace havenlicht
