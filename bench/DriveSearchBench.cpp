// drive-search: entries per second of the game folder lookup's search
// (DriveSearch with its root set to a folder of a generated tree that holds
// no "1602.exe", so it walks it all) over entries per second of a plain walk
// of the same folder that does only what the search must do at each entry:
// find the next entry, dispatch the pending messages, compare the name,
// descend into folders. A detail line gives the ratio to a walk without the
// message dispatch. The tree (C:\bench-tree, made by scripts/bench) is
// taken one top folder at a time, all of them in each round; the plain walk
// counts the entries once, and all sides visit the same entries.
#include <windows.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "IntroAnimation.h"
#include "game/DriveSearch.h"
#include "win/Handles.h"
#include "win/Text.h"

using namespace havenlicht;
using namespace havenlicht::bench;

namespace {

constexpr wchar_t kTree[] = L"C:\\bench-tree\\";
constexpr wchar_t kSought[] = L"1602.EXE";

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The name compared with "1602.exe", letters A to Z without regard to case.
bool IsSought(const wchar_t* name) {
  const wchar_t* sought = kSought;
  for (; *name && *sought; ++name, ++sought) {
    const wchar_t c = *name >= L'a' && *name <= L'z' ? static_cast<wchar_t>(*name - L'a' + L'A') : *name;
    if (c != *sought) return false;
  }
  return *name == *sought;
}

// Walks the folder in `path` (ending in a backslash) depth first; returns the
// number of entries met, "." and ".." not counted.
std::size_t Walk(std::wstring& path, bool dispatch, bool& found) {
  const std::size_t length = path.size();
  path += L"*";
  WIN32_FIND_DATAW entry;
  win::FindHandle find(FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                        FIND_FIRST_EX_LARGE_FETCH));
  path.resize(length);
  if (!find.Valid()) return 0;
  std::size_t count = 0;
  do {
    if (dispatch) PumpMessages();
    if (IsDotEntry(entry.cFileName)) continue;
    ++count;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      path += entry.cFileName;
      path += L'\\';
      count += Walk(path, dispatch, found);
      path.resize(length);
    } else if (IsSought(entry.cFileName)) {
      found = true;
    }
  } while (FindNextFileW(find.Get(), &entry));
  return count;
}

double TimeWalk(const std::wstring& root, bool dispatch, std::size_t& entries) {
  bool found = false;
  std::wstring path = root;
  const double seconds = TimeOf([&] { entries = Walk(path, dispatch, found); });
  if (found) Fail("the tree holds a 1602.exe");
  return seconds;
}

double TimeDriveSearch(const std::wstring& root) {
  DriveSearch fileFind;
  fileFind.SetSearchRoots({root});
  fileFind.SetSearch("1602.exe");
  const double seconds = TimeOf([&] { fileFind.SetEnabled(true); });
  if (!fileFind.Found().empty()) Fail("the drive search found " + win::Narrow(fileFind.Found()));
  return seconds;
}

// The folders directly in the tree, each ending in a backslash.
std::vector<std::wstring> Parts() {
  std::vector<std::wstring> parts;
  WIN32_FIND_DATAW entry;
  win::FindHandle find(FindFirstFileW((std::wstring(kTree) + L"*").c_str(), &entry));
  if (!find.Valid()) Fail("no tree at C:\\bench-tree");
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDotEntry(entry.cFileName))
      parts.push_back(std::wstring(kTree) + entry.cFileName + L"\\");
  } while (FindNextFileW(find.Get(), &entry));
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = Rounds(argc, argv, 5);
  // A window on screen, as the intro window is while the search runs.
  AnimationHost host;

  // Each round takes the tree's top folders one by one, each with all three
  // walks in turn, so that the load of the machine at any moment weighs on
  // all three alike.
  const std::vector<std::wstring> parts = Parts();
  std::size_t entries = 0;
  for (const std::wstring& part : parts) {  // warms the caches and counts
    std::size_t n = 0;
    TimeWalk(part, false, n);
    entries += n;
  }
  if (entries < 100000) Fail("C:\\bench-tree holds " + std::to_string(entries) + " entries, fewer than 100000");

  std::vector<double> search, walk, bare, ratios, bareRatios;
  for (int round = 0; round < rounds; ++round) {
    double s = 0, w = 0, b = 0;
    std::size_t walked = 0, bareWalked = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::size_t n = 0, m = 0;
      if ((round + i) % 2 == 0) {
        s += TimeDriveSearch(parts[i]);
        w += TimeWalk(parts[i], true, n);
        b += TimeWalk(parts[i], false, m);
      } else {
        b += TimeWalk(parts[i], false, m);
        w += TimeWalk(parts[i], true, n);
        s += TimeDriveSearch(parts[i]);
      }
      walked += n;
      bareWalked += m;
    }
    if (walked != entries || bareWalked != entries) Fail("the tree changed while the benchmark ran");
    search.push_back(entries / s);
    walk.push_back(entries / w);
    bare.push_back(entries / b);
    // Entries per second of the search over those of the walk.
    ratios.push_back(w / s);
    bareRatios.push_back(b / s);
  }
  PrintDetail("drive-search: %zu entries in %zu top folders; entries/s: search %s; walk with message dispatch %s; "
              "bare walk %s",
              entries, parts.size(), Listed(search, "%.0f").c_str(), Listed(walk, "%.0f").c_str(),
              Listed(bare, "%.0f").c_str());
  PrintDetail("drive-search: ratio to the bare walk without message dispatch %.3f", Median(bareRatios));
  PrintFigure("drive-search", Median(ratios), Goal::AtLeast, 0.9);
  return 0;
}
