// DLLs that someone else put into the package folder, named like DLLs of
// Windows that the program, or the system on its behalf, loads by name. On
// Windows the loader looks in the program's folder first for every DLL that
// is not a known DLL; Wine does so for the DLLs it is told to prefer as
// native. The program must load none of them and behave as without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/E2eCommon.h"
#include "support/GameFixture.h"
#include "support/PathText.h"
#include "win/Handles.h"

namespace havenlicht::test {
namespace {

// Each planted DLL leaves this file beside itself in a process that loads it.
constexpr char kMarkerSuffix[] = ".loaded";
const std::vector<std::string> kPlantedNames = {"version.dll", "uxtheme.dll", "dwmapi.dll"};

std::string PlantedDllPath(const std::string& name) {
  const std::string path = BuildFolder() + "planted\\" + name;
  if (!FileExists(path)) throw std::runtime_error("no planted DLL " + path);
  return path;
}

// Tells Wine to prefer a native DLL of these names in every program named
// Havenlicht.exe, as WINEDLLOVERRIDES="version,uxtheme,dwmapi=n,b" would,
// and takes the overrides back at scope exit. The registry's form
// (HKCU\Software\Wine\AppDefaults\<program>\DllOverrides): a program that
// the test starts takes WINEDLLOVERRIDES from the Unix environment the test
// itself started under, not from the environment the test passes on.
class NativeFirstInTheProgram {
 public:
  explicit NativeFirstInTheProgram(const std::vector<std::string>& dllNames) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key_.Receive(), nullptr) !=
        ERROR_SUCCESS)
      throw std::runtime_error("cannot create the DLL overrides of Havenlicht.exe");
    for (const std::string& dll : dllNames) {
      names_.push_back(WidePath(dll.substr(0, dll.find('.'))));
      const wchar_t order[] = L"native,builtin";
      if (RegSetValueExW(key_.Get(), names_.back().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                         sizeof order) != ERROR_SUCCESS)
        throw std::runtime_error("cannot set the DLL override for " + dll);
    }
  }
  NativeFirstInTheProgram(const NativeFirstInTheProgram&) = delete;
  NativeFirstInTheProgram& operator=(const NativeFirstInTheProgram&) = delete;
  ~NativeFirstInTheProgram() {
    for (const std::wstring& name : names_) RegDeleteValueW(key_.Get(), name.c_str());
  }

 private:
  static constexpr wchar_t kKey[] = L"Software\\Wine\\AppDefaults\\Havenlicht.exe\\DllOverrides";
  win::RegistryKey key_;
  std::vector<std::wstring> names_;
};

// The DLL names in the import table of a module loaded in this process,
// in lower case.
std::vector<std::string> ImportsOf(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  if (directory.VirtualAddress == 0) return names;
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       entry->Name != 0; ++entry) {
    std::string name = reinterpret_cast<const char*>(base + entry->Name);
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

TEST(PlantedDllE2e, DllsBesideTheProgramAreNeverLoaded) {
  // Windows' user32.dll is a known DLL and imports only known DLLs. Wine's
  // own imports version.dll and finds it by the ordinary search, program's
  // folder first, before the program runs a line: there a planted DLL that
  // user32 imports is loaded whatever the program does, and what is left to
  // check is that the program does not use it (no version warning).
  const std::vector<std::string> loadedBeforeTheProgram = ImportsOf(GetModuleHandleW(L"user32.dll"));

  GameInstallation game("v10005");
  AppPathsEntry registration(game.Path().substr(0, game.Path().size() - 1));
  CampaignPackage package;
  for (const std::string& name : kPlantedNames) {
    ASSERT_TRUE(CopyFileW(WidePath(PlantedDllPath(name)).c_str(), WidePath(package / name).c_str(), FALSE)) << name;
  }
  NativeFirstInTheProgram nativeFirst(kPlantedNames);

  UiProgram program(package.Program(), package.Path());
  HWND main = nullptr;
  std::optional<MessageBoxInfo> box;
  WaitUntil(
      [&] {
        for (const TopWindow& w : program.Observe()) {
          if (w.className == "#32770") box = ReadMessageBox(w.hwnd);
          if (w.caption == kMainCaption && w.client.cx == kMainClientSize.cx && w.client.cy == kMainClientSize.cy)
            main = w.hwnd;
        }
        if (!program.Running()) throw std::runtime_error("the program ended before its main window");
        return main || box;
      },
      "the main window or a message box");
  if (box) {
    ADD_FAILURE() << "message box \"" << box->caption << "\": " << box->text;
    PressOk(*box);
    main = program.WaitForWindow(kMainCaption, kMainClientSize);
  }
  PressButton(main, "Beenden");
  EXPECT_EQ(program.WaitForExit(), 0u);

  for (const std::string& name : kPlantedNames) {
    if (std::find(loadedBeforeTheProgram.begin(), loadedBeforeTheProgram.end(), name) != loadedBeforeTheProgram.end()) {
      std::cout << "  " << name << ": imported by the system's user32.dll, which loads it before the program starts\n";
      continue;
    }
    EXPECT_FALSE(FileExists(package / (name + kMarkerSuffix))) << name << " was loaded into the program";
  }
}

// The marker shows what it should: a process that loads a planted DLL leaves
// it. (Under a name of its own, so that no DLL of Wine's is taken instead.)
TEST(PlantedDllE2e, APlantedDllLeavesItsMarkerWhenLoaded) {
  TempFolder folder("planted");
  const std::string copy = folder / "planted-copy.dll";
  ASSERT_TRUE(CopyFileW(WidePath(PlantedDllPath("dwmapi.dll")).c_str(), WidePath(copy).c_str(), FALSE));
  HMODULE loaded = LoadLibraryExW(WidePath(copy).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_TRUE(loaded) << "error " << GetLastError();
  FreeLibrary(loaded);
  EXPECT_TRUE(FileExists(copy + kMarkerSuffix));
}

}  // namespace
}  // namespace havenlicht::test
