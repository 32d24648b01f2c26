// The drive search over fixture trees: its roots stand in for the drives.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/DriveSearch.h"
#include "support/Files.h"
#include "support/MessageWindow.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::MakeFolder;
using test::MessageWindow;
using test::TempFolder;
using test::WriteBytes;
using win::Widen;

bool IsFolderLink(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Runs a Unix command through Wine's own spawn entry point and waits for it;
// false outside Wine.
bool RunUnixCommand(std::vector<std::string> args) {
  using UnixSpawn = LONG(CDECL*)(char* const argv[], int wait);
  auto spawn = reinterpret_cast<UnixSpawn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  if (!spawn) return false;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return spawn(argv.data(), 1) == 0;
}

// The Unix name of a Windows path under Wine; empty outside Wine.
std::string UnixFileName(const std::string& path) {
  using WineUnixFileName = char*(CDECL*)(const wchar_t*);
  auto convert = reinterpret_cast<WineUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = convert ? convert(Widen(path).c_str()) : nullptr;
  if (!name) return {};
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// A symbolic link to a folder, removed (the link, not its target) at scope
// exit. Wine's CreateSymbolicLinkW reports success without making anything,
// and its RemoveDirectoryW removes the link's target instead of the link;
// there the link is made and removed the Unix way.
class FolderLink {
 public:
  FolderLink(const std::string& link, const std::string& target) : link_(link) {
    if (CreateSymbolicLinkW(Widen(link).c_str(), Widen(target).c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        IsFolderLink(link))
      return;
    unixName_ = UnixFileName(link);
    std::string unixTarget = UnixFileName(target);
    if (unixName_.empty() || unixTarget.empty() || !RunUnixCommand({"ln", "-s", unixTarget, unixName_}) ||
        !IsFolderLink(link))
      throw std::runtime_error("cannot make a folder link " + link);
  }
  FolderLink(const FolderLink&) = delete;
  FolderLink& operator=(const FolderLink&) = delete;
  ~FolderLink() {
    if (unixName_.empty())
      RemoveDirectoryW(Widen(link_).c_str());
    else
      RunUnixCommand({"rm", "-f", unixName_});
  }

 private:
  std::string link_;
  std::string unixName_;  // set when made the Unix way
};

// The names in a folder in the order the file system lists them, without "." and "..".
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(Widen(folder + "*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = win::Narrow(entry.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

std::string Search(const std::vector<std::string>& roots, const std::string& name = "1602.exe") {
  DriveSearch fileFind;
  std::vector<std::wstring> wideRoots;
  for (const std::string& root : roots) wideRoots.push_back(win::Widen(root));
  fileFind.SetSearchRoots(wideRoots);
  fileFind.SetSearch(name);
  fileFind.SetEnabled(true);
  return win::Narrow(fileFind.Found());
}

TEST(DriveSearch, NamesCompareWithoutRegardToTheCaseOfLettersAToZOnly) {
  const struct {
    const char* name;
    bool matches;
  } cases[] = {
      {"1602.exe", true},   {"1602.EXE", true},     {"1602.ExE", true},   {"1602.exe.bak", false},
      {"x1602.exe", false}, {"1602.ex", false},     {"1602.exe_", false}, {"1602_exe", false},
      {"16021.exe", false}, {"1602.\xE9xe", false}, {"1602 .exe", false},
  };
  for (const auto& c : cases) {
    TempFolder tree("names");
    WriteBytes(tree / c.name, "");
    EXPECT_EQ(Search({tree.Path()}), c.matches ? tree / c.name : "") << c.name;
  }
}

TEST(DriveSearch, FindsTheFileDeepInTheTreeAndGivesItsFullPath) {
  TempFolder tree("deep");
  MakeFolder(tree / "Programme");
  MakeFolder(tree / "Programme\\Sunflowers");
  MakeFolder(tree / "Programme\\Sunflowers\\Anno 1602");
  WriteBytes(tree / "Programme\\Sunflowers\\Anno 1602\\1602.Exe", "");
  WriteBytes(tree / "Programme\\readme.txt", "");
  EXPECT_EQ(Search({tree.Path()}), tree / "Programme\\Sunflowers\\Anno 1602\\1602.Exe");
}

TEST(DriveSearch, AFolderOfThatNameIsSearchedIntoButNeverMatches) {
  TempFolder tree("folder");
  MakeFolder(tree / "1602.exe");
  EXPECT_EQ(Search({tree.Path()}), "");
  MakeFolder(tree / "1602.exe\\Spiel");
  WriteBytes(tree / "1602.exe\\Spiel\\1602.exe", "");
  EXPECT_EQ(Search({tree.Path()}), tree / "1602.exe\\Spiel\\1602.exe");
}

TEST(DriveSearch, DepthFirstInTheFileSystemsOrder) {
  TempFolder tree("order");
  for (const char* name : {"a", "b", "c", "d"}) MakeFolder(tree / name);
  std::vector<std::string> order = Listing(tree.Path());
  ASSERT_EQ(order.size(), 4u);
  // A deep copy in the folder listed first beats a shallow one in the folder
  // listed next: the whole subtree comes before the next entry.
  MakeFolder(tree / order[0] + "\\x");
  MakeFolder(tree / order[0] + "\\x\\y");
  WriteBytes(tree / order[0] + "\\x\\y\\1602.exe", "");
  WriteBytes(tree / order[1] + "\\1602.exe", "");
  WriteBytes(tree / order[3] + "\\1602.exe", "");
  EXPECT_EQ(Search({tree.Path()}), tree / order[0] + "\\x\\y\\1602.exe");
}

TEST(DriveSearch, AFileBeforeAFolderInTheListingWinsAndTheOtherWayRound) {
  TempFolder tree("mixed");
  MakeFolder(tree / "sub");
  WriteBytes(tree / "sub\\1602.exe", "");
  WriteBytes(tree / "1602.exe", "");
  std::vector<std::string> order = Listing(tree.Path());
  ASSERT_EQ(order.size(), 2u);
  std::string expected = order[0] == "sub" ? tree / "sub\\1602.exe" : tree / "1602.exe";
  EXPECT_EQ(Search({tree.Path()}), expected);
}

TEST(DriveSearch, RootsAreSearchedInTheirOrderAndTheFirstMatchEndsIt) {
  TempFolder first("first");
  TempFolder second("second");
  TempFolder empty("empty");
  WriteBytes(first / "1602.exe", "");
  MakeFolder(second / "Anno");
  WriteBytes(second / "Anno\\1602.exe", "");
  EXPECT_EQ(Search({first.Path(), second.Path()}), first / "1602.exe");
  EXPECT_EQ(Search({second.Path(), first.Path()}), second / "Anno\\1602.exe");
  // Roots that do not exist or hold nothing are passed over.
  std::string missing = empty / "nicht da\\";
  EXPECT_EQ(Search({missing, empty.Path(), second.Path(), first.Path()}), second / "Anno\\1602.exe");
  EXPECT_EQ(Search({missing, empty.Path()}), "");
  EXPECT_EQ(Search({}), "");
}

TEST(DriveSearch, ARootWithoutBackslashGetsOne) {
  TempFolder tree("root");
  WriteBytes(tree / "1602.exe", "");
  std::string root = tree.Path().substr(0, tree.Path().size() - 1);
  EXPECT_EQ(Search({root}), tree / "1602.exe");
}

TEST(DriveSearch, SearchSwitchesOffAndEnablingRunsAgain) {
  TempFolder tree("switch");
  WriteBytes(tree / "1602.exe", "");
  WriteBytes(tree / "text.cod", "");
  DriveSearch fileFind;
  fileFind.SetSearchRoots({win::Widen(tree.Path())});
  EXPECT_FALSE(fileFind.Enabled());
  fileFind.SetEnabled(true);
  EXPECT_EQ(win::Narrow(fileFind.Found()), "") << "nothing is sought";

  fileFind.SetSearch("1602.exe");
  EXPECT_EQ(fileFind.Search(), "1602.exe");
  fileFind.SetEnabled(true);
  EXPECT_TRUE(fileFind.Enabled());
  EXPECT_EQ(win::Narrow(fileFind.Found()), tree / "1602.exe");

  fileFind.SetSearch("TEXT.COD");
  EXPECT_FALSE(fileFind.Enabled());
  EXPECT_EQ(win::Narrow(fileFind.Found()), "");
  fileFind.SetEnabled(true);
  EXPECT_EQ(win::Narrow(fileFind.Found()), tree / "text.cod");

  DeleteFileW(Widen(tree / "text.cod").c_str());
  fileFind.SetEnabled(true);
  EXPECT_EQ(win::Narrow(fileFind.Found()), "") << "each run starts afresh";
}

// Links named "<prefix>0", "<prefix>1" ... in `folder` to `target`, made until
// one of them is listed before the entry `name` (the file system's order
// decides), so that a search that followed them would meet `name` through
// them first.
std::vector<std::unique_ptr<FolderLink>> LinksListedBefore(const std::string& folder, const std::string& target,
                                                           const std::string& name, const std::string& prefix) {
  std::vector<std::unique_ptr<FolderLink>> links;
  for (int i = 0; i < 64; ++i) {
    links.push_back(std::make_unique<FolderLink>(folder + prefix + std::to_string(i), target));
    for (const std::string& listed : Listing(folder)) {
      if (listed == name) break;
      if (listed.rfind(prefix, 0) == 0) return links;
    }
  }
  throw std::runtime_error("no link is listed before " + folder + name);
}

TEST(DriveSearch, NeverFollowsALinkBackToTheRoot) {
  TempFolder tree("cycle");
  MakeFolder(tree / "a");
  WriteBytes(tree / "a\\1602.exe", "");
  auto links = LinksListedBefore(tree / "a\\", tree.Path(), "1602.exe", "0 zurueck");
  EXPECT_EQ(Search({tree.Path()}), tree / "a\\1602.exe");
  DeleteFileW(Widen(tree / "a\\1602.exe").c_str());
  EXPECT_EQ(Search({tree.Path()}), "") << "the search ends";
}

TEST(DriveSearch, NeverFollowsALinkBackToAFolderAboveIt) {
  TempFolder tree("cycle");
  MakeFolder(tree / "Spiele");
  MakeFolder(tree / "Spiele\\tief");
  MakeFolder(tree / "Spiele\\tief\\tiefer");
  WriteBytes(tree / "Spiele\\tief\\tiefer\\1602.exe", "");
  auto links = LinksListedBefore(tree / "Spiele\\tief\\tiefer\\", tree / "Spiele", "1602.exe", "0 oben");
  EXPECT_EQ(Search({tree.Path()}), tree / "Spiele\\tief\\tiefer\\1602.exe");
}

TEST(DriveSearch, FollowsALinkBetweenTwoFoldersOnlyOnce) {
  TempFolder tree("cycle");
  MakeFolder(tree / "a");
  MakeFolder(tree / "b");
  WriteBytes(tree / "a\\1602.exe", "");
  auto toB = LinksListedBefore(tree / "a\\", tree / "b", "1602.exe", "0 zu b ");
  FolderLink toA(tree / "b\\zu a", tree / "a");
  // Whichever of a and b comes first is searched on its own path; the other
  // one through the link, once.
  std::string expected = Listing(tree.Path())[0] == "a" ? tree / "a\\1602.exe" : tree / "b\\zu a\\1602.exe";
  EXPECT_EQ(Search({tree.Path()}), expected);
}

TEST(DriveSearch, ALinkToAFolderNotYetSearchedIsFollowed) {
  TempFolder tree("links");
  TempFolder elsewhere("target");
  MakeFolder(elsewhere / "Anno");
  WriteBytes(elsewhere / "Anno\\1602.exe", "");
  FolderLink game(tree / "Spiel", elsewhere / "Anno");
  EXPECT_EQ(Search({tree.Path()}), tree / "Spiel\\1602.exe");
  // Two links to one folder: the one listed first leads to the match.
  FolderLink copy(tree / "Kopie", elsewhere / "Anno");
  std::vector<std::string> order = Listing(tree.Path());
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(Search({tree.Path()}), tree / order[0] + "\\1602.exe");
}

// A window whose messages record what the search looked like while it ran.
struct Observer {
  static constexpr UINT kPing = WM_APP + 7;
  static inline int pings = 0;
  static inline UINT errorMode = 0;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kPing) {
      ++pings;
      errorMode = GetErrorMode();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
};

TEST(DriveSearch, DispatchesMessagesWithCriticalErrorBoxesOff) {
  MessageWindow observer(L"DriveSearchObserver", &Observer::Proc);
  HWND window = observer.Get();
  TempFolder tree("pump");
  WriteBytes(tree / "1602.exe", "");

  UINT before = SetErrorMode(0);
  PostMessageW(window, Observer::kPing, 0, 0);
  PostMessageW(window, Observer::kPing, 0, 0);
  Observer::pings = 0;
  EXPECT_EQ(Search({tree.Path()}), tree / "1602.exe");
  EXPECT_EQ(Observer::pings, 2) << "both pending messages were dispatched during the search";
  EXPECT_EQ(Observer::errorMode & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
            static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
  EXPECT_EQ(GetErrorMode(), 0u) << "the mode before the search comes back";

  // A quit message met by the search stays for the message loop.
  PostQuitMessage(3);
  EXPECT_EQ(Search({tree.Path()}), tree / "1602.exe");
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);

  SetErrorMode(before);
}

// A timer started at the search's first dispatch puts the sought file into
// the tree, which the search walks over and over (the same folder as root
// many times): only a later dispatch, in the middle of the walk, can end it
// early, and the file is then found on the next walk of the tree.
struct LateFile {
  static constexpr UINT kStart = WM_APP + 8;
  static inline std::string path;
  static inline int starts = 0;
  static inline int fired = 0;
  static void CALLBACK Fire(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    ++fired;
    WriteBytes(path, "");
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kStart) {
      ++starts;
      SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Fire);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
};

TEST(DriveSearch, KeepsDispatchingMessagesThroughALongSearch) {
  MessageWindow starter(L"DriveSearchLateFile", &LateFile::Proc);
  HWND window = starter.Get();
  TempFolder tree("long");
  for (const char* folder : {"a", "b", "c"}) {
    MakeFolder(tree / folder);
    for (const char* file : {"1", "2", "3"}) WriteBytes(tree / folder + "\\" + file, "");
  }
  // Twelve entries a walk: 60,000 entries unless a dispatch ends it.
  std::vector<std::string> roots(5000, tree.Path());
  LateFile::path = tree / "1602.exe";
  LateFile::starts = LateFile::fired = 0;
  PostMessageW(window, LateFile::kStart, 0, 0);

  EXPECT_EQ(Search(roots), tree / "1602.exe");
  EXPECT_EQ(LateFile::starts, 1);
  EXPECT_EQ(LateFile::fired, 1) << "the timer's message was dispatched while the search ran";
}

TEST(DriveSearch, ByDefaultSearchesTheDrivesAToZ) {
  std::vector<std::wstring> drives;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) drives.push_back(std::wstring(1, letter) + L":\\");
  EXPECT_EQ(DriveSearch().SearchRoots(), drives);
}

}  // namespace
}  // namespace havenlicht
