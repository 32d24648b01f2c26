// The game folder lookup against the test prefix's registry: the App Paths
// entry first, the drive search when it gives nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/Error.h"
#include "game/DriveSearch.h"
#include "game/GameFolderLookup.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

// Stages the game's registry entry and checks what RegisteredGamePath and LocateGameFolder make of
// it. The searches whose results matter run over a DriveSearch limited to a small temporary tree
// or to no roots, so the outcome is known beforehand. A usable string is returned without
// searching, an absent or empty value hands over to the search, and a value of the wrong type
// throws before any search. The key is machine-wide state shared by all these tests, so they must
// not run at the same time in one prefix.
constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\1602.exe";

// Every test starts and ends without the game's App Paths key.
class AppPathsTest : public testing::Test {
 protected:
  void SetUp() override { test::AppPathsEntry::Remove(); }
  void TearDown() override { test::AppPathsEntry::Remove(); }

  // Creates the key (32-bit view, where the game registers) without values.
  static void CreateKey() {
    win::RegistryKey key;
    // RegCreateKeyExW opens the key if it already exists, which lets the loops below call SetPath
    // repeatedly without removing it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr,
                              key.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  // Writes "Path" with the given type and raw data.
  static void SetPath(DWORD type, const void* data, size_t bytes) {
    CreateKey();
    win::RegistryKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, key.Receive()),
              ERROR_SUCCESS);
    // The size counts bytes, not characters, and setting the value again replaces both its data
    // and its type.
    ASSERT_EQ(RegSetValueExW(key.Get(), L"Path", 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes)),
              ERROR_SUCCESS);
  }
  // A string value; `text` may hold NULs, `withNul` adds the terminating one.
  static void SetPathText(DWORD type, const std::string& text, bool withNul = true) {
    std::wstring wide = win::Widen(text);
    // "D:\Anno\" has 8 characters, so 18 bytes are stored with the NUL and 16 without. Reading one
    // character past size() is valid because c_str() is always terminated.
    SetPath(type, wide.c_str(), (wide.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
  }
  static bool KeyExists(REGSAM view) {
    win::RegistryKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ | view, key.Receive()) == ERROR_SUCCESS;
  }
};

TEST_F(AppPathsTest, StringValuesAreTakenAsStoredWithOneBackslashAdded) {
  // Nothing is tidied: a closing backslash gets a second one, spaces stay and %ProgramFiles% is
  // not expanded. The text with an inner NUL is 7 + 1 + 7 = 15 characters, of which the first 7
  // count.
  const struct {
    DWORD type;
    std::string stored;
    bool withNul;
    std::string path;
    std::string folder;
  } cases[] = {
      {REG_SZ, "C:\\Spiele\\Anno 1602", true, "C:\\Spiele\\Anno 1602", "C:\\Spiele\\Anno 1602\\"},
      {REG_SZ, "D:\\Anno\\", true, "D:\\Anno\\", "D:\\Anno\\\\"},
      {REG_SZ, " C:\\Anno ", true, " C:\\Anno ", " C:\\Anno \\"},
      {REG_SZ,
       "C:\\Gr\xFC"
       "ne Insel",
       true,
       "C:\\Gr\xFC"
       "ne Insel",
       "C:\\Gr\xFC"
       "ne Insel\\"},
      {REG_SZ, std::string("C:\\Anno\0D:\\Rest", 15), true, "C:\\Anno", "C:\\Anno\\"},
      {REG_SZ, "C:\\Ohne Ende", false, "C:\\Ohne Ende", "C:\\Ohne Ende\\"},
      {REG_EXPAND_SZ, "%ProgramFiles%\\Anno 1602", true, "%ProgramFiles%\\Anno 1602", "%ProgramFiles%\\Anno 1602\\"},
      {REG_SZ, "nicht vorhanden", true, "nicht vorhanden", "nicht vorhanden\\"},
  };
  for (const auto& c : cases) {
    SetPathText(c.type, c.stored, c.withNul);
    EXPECT_EQ(win::Narrow(RegisteredGamePath()), c.path) << c.stored;
    // The registered folder wins without a search and without a check.
    DriveSearch unused;
    // With no roots a search would give an empty folder, so the match below can only come from the
    // registry.
    unused.SetSearchRoots({});
    EXPECT_EQ(win::Narrow(LocateGameFolder(unused)), c.folder) << c.stored;
    EXPECT_EQ(win::Narrow(LocateGameFolder()), c.folder) << c.stored;
  }
}

TEST_F(AppPathsTest, NothingUsableMeansTheDriveSearchRuns) {
  test::TempFolder tree("tree");
  test::MakeFolder(tree / "Spiele");
  // The file is empty: the search goes by its name, not its content.
  test::WriteBytes(tree / "Spiele\\1602.exe", "");
  DriveSearch fileFind;
  fileFind.SetSearchRoots({win::Widen(tree.Path())});

  EXPECT_EQ(win::Narrow(RegisteredGamePath()), "") << "no key";
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), tree / "Spiele\\") << "no key";

  CreateKey();
  EXPECT_EQ(win::Narrow(RegisteredGamePath()), "") << "no value";
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), tree / "Spiele\\") << "no value";

  // With zero bytes the type does not matter. Even REG_BINARY and REG_DWORD count as nothing
  // registered here, whereas with data they are errors.
  const struct {
    DWORD type;
    const char* what;
  } empties[] = {{REG_SZ, "empty string"},
                 {REG_EXPAND_SZ, "empty expandable string"},
                 {REG_BINARY, "no bytes"},
                 {REG_DWORD, "a DWORD without bytes"}};
  for (const auto& e : empties) {
    SetPath(e.type, nullptr, 0);
    EXPECT_EQ(win::Narrow(RegisteredGamePath()), "") << e.what;
    EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), tree / "Spiele\\") << e.what;
  }
  SetPathText(REG_SZ, "");  // just the NUL: the text is empty
  EXPECT_EQ(win::Narrow(RegisteredGamePath()), "");
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), tree / "Spiele\\");
}

TEST_F(AppPathsTest, TheSearchFindingNothingGivesAnEmptyFolder) {
  test::TempFolder tree("tree");
  test::WriteBytes(tree / "1602.ex", "");
  DriveSearch fileFind;
  fileFind.SetSearchRoots({win::Widen(tree.Path())});
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), "");
}

TEST_F(AppPathsTest, AMatchInARootGivesThatRoot) {
  test::TempFolder tree("tree");
  // The upper-case extension shows that the search ignores letter case.
  test::WriteBytes(tree / "1602.EXE", "");
  DriveSearch fileFind;
  fileFind.SetSearchRoots({win::Widen(tree.Path())});
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), tree.Path());
}

TEST_F(AppPathsTest, AValueOfAnotherTypeIsAnError) {
  const DWORD number = 1602;
  const char bytes[] = {'C', ':', '\\'};
  // The written NUL and the literal's own make up the double terminator of a multi-string, and
  // sizeof includes both.
  const wchar_t multi[] = L"C:\\Anno\0D:\\Anno\0";
  const struct {
    DWORD type;
    const void* data;
    size_t size;
    const char* what;
  } cases[] = {{REG_DWORD, &number, sizeof number, "DWORD"},
               {REG_BINARY, bytes, sizeof bytes, "binary"},
               {REG_MULTI_SZ, multi, sizeof multi, "multi-string"}};
  test::TempFolder tree("tree");
  // A file the search would find, so that an empty Found() below means that no search took place.
  test::WriteBytes(tree / "1602.exe", "");
  for (const auto& c : cases) {
    SetPath(c.type, c.data, c.size);
    try {
      RegisteredGamePath();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::RegistryValueType) << c.what;
    }
    // The error leaves the lookup at once: no search.
    DriveSearch fileFind;
    fileFind.SetSearchRoots({win::Widen(tree.Path())});
    EXPECT_THROW(LocateGameFolder(fileFind), Error) << c.what;
    EXPECT_EQ(fileFind.Found(), L"") << c.what;
  }
}

TEST_F(AppPathsTest, TheLookupCreatesNoKey) {
  ASSERT_FALSE(KeyExists(KEY_WOW64_32KEY));
  DriveSearch fileFind;
  fileFind.SetSearchRoots({});
  EXPECT_EQ(win::Narrow(LocateGameFolder(fileFind)), "");
  // Both registry views are asked, since a key could have been created through either.
  EXPECT_FALSE(KeyExists(KEY_WOW64_32KEY));
  EXPECT_FALSE(KeyExists(KEY_WOW64_64KEY));
}

}  // namespace
}  // namespace havenlicht
