// Where the game reads and where a run writes, for a game folder that
// Windows may virtualize: the decisions over a scripted probe, and this
// system's answers under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "game/GameFileView.h"
#include "game/SystemVirtualization.h"

namespace havenlicht {
namespace {

// Checks two layers separately. The GameFileView tests run ViewGameFolder and GameReads over a
// probe whose answers are scripted in memory, so no real game folder is needed, and the
// IsPathWithin table covers the path comparison alone. The SystemVirtualization tests then ask the
// real system, helped by two scope-bound classes: one makes a folder on disk and removes it, the
// other takes environment variables away and puts them back. The check for unloaded libraries
// depends on process-wide state, so it holds only while nothing run earlier in the same process
// has loaded shell32.
constexpr wchar_t kGame[] = L"C:\\Program Files (x86)\\Anno 1602\\";
constexpr wchar_t kStore[] = L"C:\\users\\spieler\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Anno 1602\\";

// Answers as scripted, and counts the writability probes.
class ScriptedProbe : public VirtualizationProbe {
 public:
  bool virtualized = false;
  bool writable = true;
  // Full paths that count as existing. They are matched character by character, so a test must
  // spell a path exactly as the view composes it, letter case included.
  std::set<std::wstring> files;
  // Lets a test see that the writability question is asked only where its answer can change the
  // result.
  int writeProbes = 0;

  bool IsUnderVirtualizedRoot(const std::wstring&) override { return virtualized; }
  // Gives the same store whatever folder is asked about, even one on another drive.
  std::wstring VirtualStoreFolder(const std::wstring&) override { return kStore; }
  bool CanWriteGameFiles(const std::wstring&) override {
    ++writeProbes;
    return writable;
  }
  bool FileExists(const std::wstring& path) override { return files.count(path) > 0; }
};

TEST(GameFileViewTest, TheWritePlaceFollowsTheTableTheGameReads) {
  const std::wstring game = kGame, store = kStore;
  // The last two rows differ only in writable: with true the game folder is written, with false
  // the store is, and only then is forThisUserOnly set. Where the store already holds the table,
  // writable makes no difference, so the expected probe count is 0.
  const struct {
    const char* situation;
    bool virtualized, storeTable, writable;
    std::wstring writeFolder, storeFolder;
    bool forThisUserOnly;
    int writeProbes;
  } cases[] = {
      {"not under a virtualized root", false, false, false, game, L"", false, 0},
      {"VirtualStore table, real folder writable", true, true, true, store, store, false, 0},
      {"VirtualStore table, real folder protected", true, true, false, store, store, false, 0},
      {"no VirtualStore table, real folder writable", true, false, true, game, store, false, 1},
      {"no VirtualStore table, real folder protected", true, false, false, store, store, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    ScriptedProbe probe;
    probe.virtualized = c.virtualized;
    probe.writable = c.writable;
    // Both folder constants end in a backslash, so names are appended without a separator.
    // text.cod in the store is what makes a row a VirtualStore case.
    if (c.storeTable) probe.files.insert(store + L"text.cod");
    const GameFileView view = ViewGameFolder(game, probe);
    EXPECT_EQ(view.gameFolder, game);
    EXPECT_EQ(view.storeFolder, c.storeFolder);
    EXPECT_EQ(view.writeFolder, c.writeFolder);
    EXPECT_EQ(view.WritePath(L"Szenes\\Nordmeer0.szs"), c.writeFolder + L"Szenes\\Nordmeer0.szs");
    EXPECT_EQ(view.forThisUserOnly, c.forThisUserOnly);
    EXPECT_EQ(probe.writeProbes, c.writeProbes);
  }
}

TEST(GameFileViewTest, TheGameReadsTheVirtualStoreCopyOfEachFileWhereOneExists) {
  ScriptedProbe probe;
  probe.virtualized = true;
  // The first scenario exists in both places, text.cod only in the game folder and Nordmeer1.szs
  // in neither, so the lookups below meet each situation once.
  probe.files = {std::wstring(kStore) + L"Szenes\\Nordmeer0.szs", std::wstring(kGame) + L"text.cod",
                 std::wstring(kGame) + L"Szenes\\Nordmeer0.szs"};
  const GameFileView view = ViewGameFolder(kGame, probe);
  EXPECT_EQ(view.GameReads(L"Szenes\\Nordmeer0.szs", probe), std::wstring(kStore) + L"Szenes\\Nordmeer0.szs");
  EXPECT_EQ(view.GameReads(L"text.cod", probe), std::wstring(kGame) + L"text.cod");
  // A file that exists nowhere still gets a path, the one in the game folder, rather than an empty
  // string.
  EXPECT_EQ(view.GameReads(L"Szenes\\Nordmeer1.szs", probe), std::wstring(kGame) + L"Szenes\\Nordmeer1.szs");
}

TEST(GameFileViewTest, AFolderThatIsNotVirtualizedIsReadWhereItIs) {
  ScriptedProbe probe;
  probe.files = {std::wstring(kStore) + L"text.cod"};  // a stray copy the game never reads
  // The probe would name kStore for this folder too. The stray copy is passed over only because
  // virtualized keeps its default of false.
  const GameFileView view = ViewGameFolder(L"D:\\Spiele\\Anno 1602\\", probe);
  EXPECT_EQ(view.GameReads(L"text.cod", probe), L"D:\\Spiele\\Anno 1602\\text.cod");
}

TEST(IsPathWithinTest, ComparesWholeFolderNamesIgnoringCase) {
  // The row with "(x86)x" begins with the root's text, but the folder name goes on, so a bare
  // prefix comparison would wrongly accept it. A closing backslash on either side makes no
  // difference, and an empty root contains nothing although it is a prefix of every string.
  const struct {
    const wchar_t* path;
    const wchar_t* root;
    bool within;
  } cases[] = {
      {L"C:\\Program Files (x86)\\Anno 1602\\", L"C:\\Program Files (x86)", true},
      {L"c:\\PROGRAM FILES (X86)\\Anno 1602\\", L"C:\\Program Files (x86)", true},
      {L"C:\\Program Files (x86)\\", L"C:\\Program Files (x86)\\", true},
      {L"C:\\Program Files (x86)", L"C:\\Program Files (x86)", true},
      {L"C:\\Program Files (x86)x\\Anno\\", L"C:\\Program Files (x86)", false},
      {L"C:\\Program Files\\Anno\\", L"C:\\Program Files (x86)", false},
      {L"D:\\Program Files (x86)\\Anno\\", L"C:\\Program Files (x86)", false},
      {L"C:\\Games\\Anno 1602\\", L"C:\\windows", false},
      {L"C:\\anything\\", L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPathWithin(c.path, c.root), c.within) << c.path << " in " << c.root;
}

// Gives an empty string for a variable that is unset, empty or too long. When the buffer is too
// small, GetEnvironmentVariableW returns the size it needs, so a value of 300 characters yields
// 301 and the upper bound keeps that from being used as a text length.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// A fresh folder for one test under the given parent, removed afterwards.
class ScratchFolder {
 public:
  // The parent must end in a backslash, since the new name is appended directly. The tick count
  // keeps names from successive runs apart.
  explicit ScratchFolder(const std::wstring& parent)
      : path_(parent + L"hl-view-" + std::to_wstring(GetTickCount64()) + L"\\") {
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // RemoveDirectoryW takes only an empty folder, so the files go first and the search handle is
  // closed before the removal. Only files are deleted: the "." and ".." entries make DeleteFileW
  // fail without effect, and a test must not leave subfolders here.
  ~ScratchFolder() {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileW((path_ + entry.cFileName).c_str());
      while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& Path() const { return path_; }
  // The result includes "." and "..", so an expected set has to list them as well.
  std::set<std::wstring> Names() const {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(entry.cFileName);
    while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
  }

 private:
  std::wstring path_;
};

TEST(SystemVirtualizationTest, ProgramFilesWindowsAndProgramDataAreVirtualizedOtherFoldersNot) {
  SystemVirtualization system;
  const std::wstring programFilesX86 = Environment(L"ProgramFiles(x86)");
  const std::wstring windowsFolder = Environment(L"SystemRoot");
  const std::wstring programData = Environment(L"ProgramData");
  ASSERT_FALSE(programFilesX86.empty());
  EXPECT_TRUE(system.IsUnderVirtualizedRoot(programFilesX86 + L"\\Anno 1602\\"));
  EXPECT_TRUE(system.IsUnderVirtualizedRoot(Environment(L"ProgramFiles") + L"\\Sunflowers\\Anno 1602\\"));
  EXPECT_TRUE(system.IsUnderVirtualizedRoot(windowsFolder + L"\\Anno\\"));
  // A missing ProgramData skips just this check, while a missing ProgramFiles(x86) ends the test
  // above.
  if (!programData.empty()) {
    EXPECT_TRUE(system.IsUnderVirtualizedRoot(programData + L"\\Anno\\"));
  }
  EXPECT_FALSE(system.IsUnderVirtualizedRoot(L"C:\\Games\\Anno 1602\\"));
  EXPECT_FALSE(system.IsUnderVirtualizedRoot(L"D:\\Program Files (x86)\\Anno 1602\\"));
}

// Takes the known folders' variables out of this process's environment for
// its lifetime, as a program that starts this one with an environment of its
// own may.
class WithoutFolderVariables {
 public:
  // Values are saved in the order of kNames, which lets the destructor pair them by index. Passing
  // nullptr deletes the variable instead of setting it to an empty text.
  WithoutFolderVariables() {
    for (const wchar_t* name : kNames) {
      saved_.push_back(Environment(name));
      SetEnvironmentVariableW(name, nullptr);
    }
  }
  ~WithoutFolderVariables() {
    for (size_t n = 0; n < saved_.size(); ++n)
      SetEnvironmentVariableW(kNames[n], saved_[n].empty() ? nullptr : saved_[n].c_str());
  }

 private:
  // Five names, though the tests expect four roots: LOCALAPPDATA locates the VirtualStore and is
  // not a root itself.
  static constexpr const wchar_t* kNames[] = {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramData", L"LOCALAPPDATA",
                                              L"SystemRoot"};
  std::vector<std::wstring> saved_;
};

TEST(SystemVirtualizationTest, WithTheEnvironmentTheShellIsNotLoaded) {
  // The shell's library and COM cost every start some milliseconds and
  // megabytes under Wine; the environment names the folders.
  ASSERT_EQ(GetModuleHandleW(L"shell32.dll"), nullptr) << "loaded before the test";
  SystemVirtualization system;
  EXPECT_EQ(system.VirtualizedRoots().size(), 4u);
  // GetModuleHandleW only finds modules that are already loaded, so asking does not change what is
  // being checked.
  EXPECT_EQ(GetModuleHandleW(L"shell32.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"ole32.dll"), nullptr);
}

TEST(SystemVirtualizationTest, WithoutTheEnvironmentTheSystemStillNamesTheFolders) {
  // The expected values must be taken while the variables are still set, hence before bare is
  // constructed.
  const std::vector<std::wstring> roots = SystemVirtualization().VirtualizedRoots();
  const std::wstring store = SystemVirtualization().VirtualStoreFolder(L"C:\\Program Files (x86)\\Anno 1602\\");
  ASSERT_EQ(roots.size(), 4u);
  WithoutFolderVariables bare;
  ASSERT_TRUE(Environment(L"ProgramFiles").empty());
  SystemVirtualization system;
  EXPECT_EQ(system.VirtualizedRoots(), roots);
  EXPECT_EQ(system.VirtualStoreFolder(L"C:\\Program Files (x86)\\Anno 1602\\"), store);
  EXPECT_TRUE(system.IsUnderVirtualizedRoot(roots[1] + L"\\Anno 1602\\"));
}

TEST(SystemVirtualizationTest, AShortNameOfAProtectedFolderIsRecognised) {
  SystemVirtualization system;
  // The folder has to exist on disk, because GetShortPathNameW fails with 0 for a path it cannot
  // find.
  ScratchFolder game(Environment(L"ProgramFiles(x86)") + L"\\");
  wchar_t shortName[MAX_PATH] = {};
  DWORD length = GetShortPathNameW(game.Path().c_str(), shortName, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_TRUE(system.IsUnderVirtualizedRoot(shortName)) << shortName;
}

TEST(SystemVirtualizationTest, TheVirtualStoreIsTheUsersLocalAppDataWithThePathWithoutItsDrive) {
  SystemVirtualization system;
  const std::wstring localAppData = Environment(L"LOCALAPPDATA");
  ASSERT_FALSE(localAppData.empty());
  const std::wstring programFilesX86 = Environment(L"ProgramFiles(x86)");
  // Makes sure the value starts with a drive, so that substr(3) below drops exactly the "C:\"
  // part: "C:\Program Files (x86)" becomes "Program Files (x86)" under VirtualStore.
  ASSERT_EQ(programFilesX86.substr(1, 2), L":\\");
  EXPECT_EQ(system.VirtualStoreFolder(programFilesX86 + L"\\Anno 1602\\"),
            localAppData + L"\\VirtualStore\\" + programFilesX86.substr(3) + L"\\Anno 1602\\");
}

TEST(SystemVirtualizationTest, TheWriteProbeLeavesNothingBehindAndChangesNoTable) {
  SystemVirtualization system;
  ScratchFolder game(Environment(L"TEMP") + L"\\");
  const std::wstring table = game.Path() + L"text.cod";
  HANDLE file = CreateFileW(table.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "\xBD\xBE\xBF", 3, &written, nullptr));
  FILETIME before{};
  // Read after the three bytes are written, so that this test's own write cannot pass for a change
  // made by the probe.
  GetFileTime(file, nullptr, nullptr, &before);
  CloseHandle(file);

  EXPECT_TRUE(system.CanWriteGameFiles(game.Path()));

  // Any file the probe created to try the folder must be gone again by now.
  EXPECT_EQ(game.Names(), (std::set<std::wstring>{L".", L"..", L"text.cod"}));
  WIN32_FILE_ATTRIBUTE_DATA after{};
  ASSERT_TRUE(GetFileAttributesExW(table.c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(after.nFileSizeLow, 3u);
  EXPECT_EQ(CompareFileTime(&after.ftLastWriteTime, &before), 0);
}

// scripts/test bind-mounts build/readonly-folder read-only (it needs root),
// which the test prefix sees as P:\readonly-folder\. Wine as root ignores
// file permissions, but not a read-only mount.
TEST(SystemVirtualizationTest, AFolderNobodyMayWriteIsReportedSo) {
  const std::wstring folder = L"P:\\readonly-folder\\";
  // The presence of text.cod shows that the folder was set up; without it the test is skipped, not
  // failed.
  if (GetFileAttributesW((folder + L"text.cod").c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no read-only folder (scripts/test makes it when run as root)";
  SystemVirtualization system;
  EXPECT_FALSE(system.CanWriteGameFiles(folder));
}

}  // namespace
}  // namespace havenlicht
