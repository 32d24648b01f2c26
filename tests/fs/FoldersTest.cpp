/*
 * Runs folder listing, folder identity and write probes against real files, each test in temporary
 * folders of its own. The listing tests go through one helper that exhausts a listing and returns
 * sorted pairs of name and folder flag, so an expected list can be written out whole. One test
 * installs a file operation observer, which has to be removed before the locals it captures are
 * gone.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fs/ByPath.h"
#include "fs/FileEvents.h"
#include "support/Files.h"
#include "support/PathText.h"

namespace havenlicht {
namespace {

struct Entry {
  std::wstring name;
  bool folder;
  // Equality looks at both fields, the order at the name alone, which is enough because a folder
  // holds no name twice.
  bool operator==(const Entry&) const = default;
  bool operator<(const Entry& o) const { return name < o.name; }
};

std::vector<Entry> List(const std::wstring& folder) {
  std::vector<Entry> entries;
  fs::FolderEntries listing(folder);
  while (listing.Next()) entries.push_back({listing.Name(), listing.IsFolder()});
  // The file system promises no order. Sorted by character value, capitals come before small
  // letters, so "Szenes" precedes "versteckt.txt".
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(FolderEntriesTest, ListsEveryEntryOfEveryAttribute) {
  test::TempFolder folder("list");
  test::WriteBytes(folder / "1602.exe", "x");
  test::WriteBytes(folder / "versteckt.txt", "x");
  SetFileAttributesW(test::WidePath(folder / "versteckt.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CreateDirectoryW(test::WidePath(folder / "Szenes").c_str(), nullptr);
  const std::vector<Entry> expected = {
      {L".", true}, {L"..", true}, {L"1602.exe", false}, {L"Szenes", true}, {L"versteckt.txt", false}};
  EXPECT_EQ(List(test::WidePath(folder.Path())), expected);
  SetFileAttributesW(test::WidePath(folder / "versteckt.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FolderEntriesTest, AFolderBeyondTheOldPathLimitIsListed) {
  test::TempFolder folder("deep");
  std::wstring path = test::WidePath(folder.Path());
  // Each round adds 46 characters, so a path that starts below 300 ends between 300 and 345, past
  // MAX_PATH (260).
  while (path.size() < 300) {
    path += L"Ein-recht-langer-Ordnername-fuer-die-Pruefung\\";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr)) << GetLastError();
  }
  const std::wstring file = L"\\\\?\\" + path + L"1602.exe";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  const std::vector<Entry> expected = {{L".", true}, {L"..", true}, {L"1602.exe", false}};
  // The path goes in without the prefix that the calls above add, so the listing has to cope with
  // its length itself.
  EXPECT_EQ(List(path), expected);
  DeleteFileW(file.c_str());
  // RemoveDirectoryW takes only empty folders, so this works from the innermost outwards and stops
  // at the temporary folder.
  for (std::wstring p = path; p.size() > test::WidePath(folder.Path()).size();) {
    RemoveDirectoryW((L"\\\\?\\" + p).c_str());
    // The search starts before the closing backslash: "C:\a\b\" has 7 characters, index 5 leads
    // back to the backslash at 4, and "C:\a\" stays.
    p.resize(p.find_last_of(L'\\', p.size() - 2) + 1);
  }
}

TEST(FolderEntriesTest, AMissingFolderGivesNoEntriesAndTheListingIsAnnounced) {
  test::TempFolder folder("missing");
  std::vector<std::wstring> reads;
  fs::SetFileOperationObserver([&](fs::FileOperation kind, const std::wstring& path) {
    if (kind == fs::FileOperation::Read) reads.push_back(path);
  });
  const std::wstring missing = test::WidePath(folder / "gibt-es-nicht\\");
  EXPECT_TRUE(List(missing).empty());
  fs::SetFileOperationObserver(nullptr);
  EXPECT_EQ(reads, std::vector<std::wstring>{missing});
}

TEST(IdentifyFolderTest, OneFolderUnderTwoNamesIsOneIdentity) {
  test::TempFolder a("ida");
  test::TempFolder b("idb");
  const auto first = fs::IdentifyFolder(test::WidePath(a.Path()));
  // The added dot gives another text for the same folder.
  const auto again = fs::IdentifyFolder(test::WidePath(a.Path() + "."));
  const auto other = fs::IdentifyFolder(test::WidePath(b.Path()));
  ASSERT_TRUE(first && again && other);
  EXPECT_EQ(*first, *again);
  EXPECT_NE(*first, *other);
  EXPECT_FALSE(fs::IdentifyFolder(test::WidePath(a / "fehlt\\")).has_value());
}

TEST(WriteProbeTest, ProbesLeaveNothingBehind) {
  test::TempFolder folder("probe");
  const std::wstring probe = test::WidePath(folder / "probe.tmp");
  EXPECT_TRUE(fs::MayCreateFile(probe));
  EXPECT_FALSE(test::FileExists(folder / "probe.tmp"));

  test::WriteBytes(folder / "text.cod", "table");
  EXPECT_TRUE(fs::MayWriteFile(test::WidePath(folder / "text.cod")));
  EXPECT_EQ(test::ReadBytes(folder / "text.cod"), "table");
  // A file that is not there is no question of rights.
  EXPECT_TRUE(fs::MayWriteFile(test::WidePath(folder / "fehlt.cod")));
  EXPECT_FALSE(test::FileExists(folder / "fehlt.cod"));
}

}  // namespace
}  // namespace havenlicht
