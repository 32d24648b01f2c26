// drive-search: entries per second of the game folder lookup's search
// (DriveSearch with its root set to a folder of a generated tree that holds
// no "1602.exe", so it walks it all) over entries per second of a bare
// FindFirstFileExW/FindNextFileW walk of the same folder that compares the
// names and descends into folders and dispatches no messages at all. The
// tree (C:\bench-tree, made by scripts/bench) is taken one top folder at a
// time, all of them in each round; the bare walk counts the entries once,
// and both sides visit the same entries.
//
// search-responsiveness: while the search runs, a timer of the window on
// screen (as the intro window is) asks for a message every 10 ms, the
// shortest period Windows and Wine give a timer. Its handler notes the time.
// The longest stretch of a search without a handled timer message (from the
// search's start to the first one, between two, from the last one to the
// search's end) over 50 ms. A timer message waits for the search's next
// dispatch, and a dispatch finds one only when the timer is due, so the
// stretch is the gap between two dispatches plus up to one timer period:
// the figure errs on the long side.
#include <windows.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "IntroAnimation.h"
#include "fs/Handle.h"
#include "game/DriveSearch.h"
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
std::size_t Walk(std::wstring& path, bool& found) {
  const std::size_t length = path.size();
  path += L"*";
  WIN32_FIND_DATAW entry;
  fs::FindHandle find(FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH));
  path.resize(length);
  if (!find.Valid()) return 0;
  std::size_t count = 0;
  do {
    if (IsDotEntry(entry.cFileName)) continue;
    ++count;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      path += entry.cFileName;
      path += L'\\';
      count += Walk(path, found);
      path.resize(length);
    } else if (IsSought(entry.cFileName)) {
      found = true;
    }
  } while (FindNextFileW(find.Get(), &entry));
  return count;
}

double TimeWalk(const std::wstring& root, std::size_t& entries) {
  bool found = false;
  std::wstring path = root;
  const double seconds = TimeOf([&] { entries = Walk(path, found); });
  if (found) Fail("the tree holds a 1602.exe");
  return seconds;
}

// The times at which the window's timer message was handled.
class TimerWatch {
 public:
  static constexpr UINT_PTR kTimerId = 1502;

  explicit TimerWatch(HWND window) : window_(window) {
    current_ = this;
    SetTimer(window_, kTimerId, USER_TIMER_MINIMUM, &Tick);
  }
  TimerWatch(const TimerWatch&) = delete;
  TimerWatch& operator=(const TimerWatch&) = delete;
  ~TimerWatch() {
    KillTimer(window_, kTimerId);
    current_ = nullptr;
  }

  void Start() {
    times_.clear();
    times_.push_back(Now());
  }
  // The longest stretch since Start without a handled timer message.
  double LongestGap() {
    times_.push_back(Now());
    double longest = 0;
    for (std::size_t i = 1; i < times_.size(); ++i) longest = std::max(longest, times_[i] - times_[i - 1]);
    return longest;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_) current_->times_.push_back(Now());
  }

  static inline TimerWatch* current_ = nullptr;
  HWND window_;
  std::vector<double> times_;
};

// Seconds the search of `root` takes; `longestGap` the longest stretch
// without a handled timer message in it.
double TimeDriveSearch(const std::wstring& root, TimerWatch& watch, double& longestGap) {
  DriveSearch fileFind;
  fileFind.SetSearchRoots({root});
  fileFind.SetSearch("1602.exe");
  // Messages that came while the bare walk ran are not the search's to wait for.
  PumpMessages();
  watch.Start();
  const double seconds = TimeOf([&] { fileFind.SetEnabled(true); });
  longestGap = watch.LongestGap();
  if (!fileFind.Found().empty()) Fail("the drive search found " + win::Narrow(fileFind.Found()));
  return seconds;
}

// The folders directly in the tree, each ending in a backslash.
std::vector<std::wstring> Parts() {
  std::vector<std::wstring> parts;
  WIN32_FIND_DATAW entry;
  fs::FindHandle find(FindFirstFileW((std::wstring(kTree) + L"*").c_str(), &entry));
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
  TimerWatch watch(host.Handle());

  // Each round takes the tree's top folders one by one, each with both
  // sides in turn (which goes first alternates), so that the load of the
  // machine at any moment weighs on both alike.
  const std::vector<std::wstring> parts = Parts();
  std::size_t entries = 0;
  for (const std::wstring& part : parts) {  // warms the caches and counts
    std::size_t n = 0;
    TimeWalk(part, n);
    entries += n;
  }
  if (entries < 100000) Fail("C:\\bench-tree holds " + std::to_string(entries) + " entries, fewer than 100000");

  std::vector<double> search, bare, ratios, gaps;
  for (int round = 0; round < rounds; ++round) {
    double s = 0, b = 0, longestGap = 0;
    std::size_t bareWalked = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      std::size_t n = 0;
      double gap = 0;
      if ((round + i) % 2 == 0) {
        s += TimeDriveSearch(parts[i], watch, gap);
        b += TimeWalk(parts[i], n);
      } else {
        b += TimeWalk(parts[i], n);
        s += TimeDriveSearch(parts[i], watch, gap);
      }
      bareWalked += n;
      longestGap = std::max(longestGap, gap);
    }
    if (bareWalked != entries) Fail("the tree changed while the benchmark ran");
    search.push_back(entries / s);
    bare.push_back(entries / b);
    // Entries per second of the search over those of the bare walk.
    ratios.push_back(b / s);
    gaps.push_back(longestGap * 1000);
  }
  PrintDetail("drive-search: %zu entries in %zu top folders; entries/s: search %s; bare walk %s", entries, parts.size(),
              Listed(search, "%.0f").c_str(), Listed(bare, "%.0f").c_str());
  PrintDetail("search-responsiveness: longest stretch without a handled 10 ms timer message, per round %s ms",
              Listed(gaps, "%.1f").c_str());
  PrintFigure("drive-search", Median(ratios), Goal::AtLeast, 0.8);
  PrintFigure("search-responsiveness", Median(gaps) / 50, Goal::AtMost, 1);
  return 0;
}
