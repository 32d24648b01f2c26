// DLLs of Windows loaded from the system folder only, and the process's DLL
// search kept to it: a DLL of the same name in the program's folder or in the
// current folder is never loaded.
#include <gtest/gtest.h>

#include <string>

#include "base/Paths.h"
#include "fs/ByPath.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "win/SystemLibrary.h"

namespace havenlicht::win {
namespace {

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length);
}

std::wstring ModuleFolder(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  const std::wstring folder = FolderOfPath(std::wstring(path, length));
  return folder.substr(0, folder.size() - 1);
}

TEST(SystemLibrary, LoadsVersionDllFromTheSystemFolder) {
  SystemLibrary version(L"version.dll");
  ASSERT_TRUE(version.Loaded());
  EXPECT_TRUE(fs::SamePath(ModuleFolder(version.Get()), SystemFolder()))
      << test::NarrowPath(ModuleFolder(version.Get()));
  EXPECT_NE(version.Find<decltype(GetFileVersionInfoSizeW)>("GetFileVersionInfoSizeW"), nullptr);
  EXPECT_NE(version.Find<decltype(VerQueryValueW)>("VerQueryValueW"), nullptr);
  EXPECT_EQ(version.Find<void()>("NoSuchFunction"), nullptr);
}

TEST(SystemLibrary, ADllMissingFromTheSystemFolderLeavesItEmpty) {
  SystemLibrary missing(L"havenlicht-no-such-library.dll");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.Find<void()>("DllMain"), nullptr);
}

// A planted DLL under a name that no system folder holds, put beside the
// test program and into the current folder; removed at scope exit. Loading
// it leaves name + ".loaded" beside it.
class PlantedBesideTheProgram : public testing::Test {
 protected:
  static constexpr wchar_t kName[] = L"havenlicht-planted.dll";

  void SetUp() override {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring program(self, length);
    besideProgram_ = FolderOfPath(program) + kName;
    inCurrentFolder_ = test::WidePath(currentFolder_ / test::NarrowPath(kName));
    const std::wstring planted = test::WidePath(test::BuildFolder() + "planted\\dwmapi.dll");
    for (const std::wstring* path : {&besideProgram_, &inCurrentFolder_})
      ASSERT_TRUE(CopyFileW(planted.c_str(), path->c_str(), FALSE)) << test::NarrowPath(*path);
    GetCurrentDirectoryW(MAX_PATH, oldCurrentFolder_);
    ASSERT_TRUE(SetCurrentDirectoryW(test::WidePath(currentFolder_.Path()).c_str()));
  }
  void TearDown() override {
    SetCurrentDirectoryW(oldCurrentFolder_);
    for (const std::wstring* path : {&besideProgram_, &inCurrentFolder_}) {
      DeleteFileW(path->c_str());
      DeleteFileW((*path + L".loaded").c_str());
    }
  }
  bool Loaded() const {
    return test::FileExists(test::NarrowPath(besideProgram_ + L".loaded")) ||
           test::FileExists(test::NarrowPath(inCurrentFolder_ + L".loaded"));
  }

  test::TempFolder currentFolder_{"cwd"};
  std::wstring besideProgram_;
  std::wstring inCurrentFolder_;
  wchar_t oldCurrentFolder_[MAX_PATH] = {};
};

// Each test ends by loading the plant through the ordinary search, which
// shows that it was there to be found.
void ExpectFoundBesideTheProgram(const wchar_t* name) {
  HMODULE found = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  EXPECT_TRUE(found) << "the plant is not where the search looks (error " << GetLastError() << ")";
  if (found) FreeLibrary(found);
}

TEST_F(PlantedBesideTheProgram, IsNeverLoadedAsASystemLibrary) {
  {
    SystemLibrary library(kName);
    EXPECT_FALSE(library.Loaded());
  }
  EXPECT_FALSE(Loaded());
  ExpectFoundBesideTheProgram(kName);
  EXPECT_TRUE(Loaded());
}

TEST_F(PlantedBesideTheProgram, IsNotFoundOnceTheSearchIsLimited) {
  ASSERT_TRUE(LimitDllSearchToSystemFolder()) << "the system has no SetDefaultDllDirectories";
  HMODULE found = LoadLibraryW(kName);
  EXPECT_FALSE(found);
  if (found) FreeLibrary(found);
  EXPECT_FALSE(Loaded());
  // The system's own DLLs still load by their bare names.
  HMODULE system = LoadLibraryW(L"version.dll");
  EXPECT_TRUE(system);
  if (system) FreeLibrary(system);
  ExpectFoundBesideTheProgram(kName);
  EXPECT_TRUE(Loaded());
}

}  // namespace
}  // namespace havenlicht::win
