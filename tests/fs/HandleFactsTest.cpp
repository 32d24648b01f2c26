// A handle's facts come from small native queries rather than from
// GetFileInformationByHandle, which asks the volume and the name as well:
// they must tell exactly what it tells, for a file, a hidden read-only one,
// one with a second hard link, an empty one and a folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "fs/Handle.h"
#include "fs/Native.h"
#include "support/Files.h"
#include "support/PathText.h"

namespace havenlicht::fs {
namespace {

struct EntryCase {
  const char* name;
  std::string bytes;
  DWORD attributes;  // set after it is made
  bool secondLink;
  bool folder;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

const EntryCase kEntries[] = {
    {"PlainFile", std::string(70000, 'x'), FILE_ATTRIBUTE_NORMAL, false, false},
    {"EmptyFile", "", FILE_ATTRIBUTE_NORMAL, false, false},
    {"HiddenReadOnlyFile", "Tabelle", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, false, false},
    {"FileWithASecondLink", "zweimal", FILE_ATTRIBUTE_NORMAL, true, false},
    {"Folder", "", FILE_ATTRIBUTE_NORMAL, false, true},
};

class HandleFactsTest : public testing::TestWithParam<EntryCase> {};

TEST_P(HandleFactsTest, TellWhatGetFileInformationByHandleTells) {
  const EntryCase& c = GetParam();
  test::TempFolder folder("facts");
  const std::wstring path = test::WidePath(folder / "eintrag");
  if (c.folder) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
  } else {
    test::WriteBytes(folder / "eintrag", c.bytes);
  }
  if (c.secondLink) {
    ASSERT_TRUE(CreateHardLinkW(test::WidePath(folder / "zweiter").c_str(), path.c_str(), nullptr));
  }
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.attributes));

  FileHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(handle.Valid());
  BY_HANDLE_FILE_INFORMATION expected{};
  ASSERT_TRUE(GetFileInformationByHandle(handle.Get(), &expected));
  native::Facts facts;
  ASSERT_EQ(native::QueryFacts(handle.Get(), facts), static_cast<DWORD>(ERROR_SUCCESS));

  EXPECT_EQ(facts.attributes, expected.dwFileAttributes);
  EXPECT_EQ(facts.reparseTag, 0u);
  EXPECT_EQ(facts.links, expected.nNumberOfLinks);
  EXPECT_EQ(facts.links, c.secondLink ? 2u : 1u);
  EXPECT_EQ(facts.index, (static_cast<std::uint64_t>(expected.nFileIndexHigh) << 32) | expected.nFileIndexLow);
  EXPECT_EQ(facts.size, (static_cast<std::uint64_t>(expected.nFileSizeHigh) << 32) | expected.nFileSizeLow);
  EXPECT_EQ(facts.size, c.bytes.size());
  EXPECT_EQ(native::VolumeSerial(handle.Get()), expected.dwVolumeSerialNumber);

  handle.Close();
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Entries, HandleFactsTest, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A handle the queries cannot use gives the system's code, as the proof
// passes it on, and throws nothing.
TEST(HandleFactsFailureTest, AClosedHandleGivesTheSystemsCode) {
  test::TempFolder folder("facts");
  test::WriteBytes(folder / "eintrag", "x");
  HANDLE raw = CreateFileW(test::WidePath(folder / "eintrag").c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(raw, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(raw));
  native::Facts facts;
  EXPECT_EQ(native::QueryFacts(raw, facts), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(native::VolumeSerial(raw), 0u);
}

}  // namespace
}  // namespace havenlicht::fs
