#include "game/DriveSearch.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "fs/ByPath.h"
#include "win/Handles.h"
#include "win/MessagePump.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The clock is read every few entries only: under Wine each read is a system
// call, and a dispatch a round trip to the Wine server, several times the
// cost of reading an entry; the windows need their messages only often
// enough to stay painted, movable and closable.
constexpr int kEntriesPerClockRead = 8;

bool IsDotEntry(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

DriveSearch::DriveSearch() {
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) roots_.push_back(std::wstring(1, letter) + L":\\");
}

void DriveSearch::SetSearch(const std::string& name) {
  search_ = name;
  enabled_ = false;
  found_.clear();
}

void DriveSearch::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) return;
  found_.clear();
  if (!search_.empty()) Run();
}

void DriveSearch::Run() {
  // A drive without a medium must not ask the user to insert one; the old
  // mode comes back on every way out.
  // https://learn.microsoft.com/windows/win32/api/errhandlingapi/nf-errhandlingapi-seterrormode
  win::ErrorModeScope errorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  sought_ = win::Widen(search_);
  foldersSearched_ = 0;
  const LoggedSpan searchLog("drive search", foldersSearched_, "folders searched");
  visited_.clear();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  dispatchInterval_ = frequency.QuadPart * kDispatchIntervalMs / 1000;
  // The first entry dispatches.
  entriesToClockRead_ = 1;
  dispatchDue_ = 0;
  for (const std::wstring& root : roots_) {
    path_ = root;
    if (path_.empty() || path_.back() != L'\\') path_ += L'\\';
    openFolders_.assign(1, path_.size());
    markedOpen_ = 0;
    if (SearchFolder()) break;
  }
  visited_.clear();
  openFolders_.clear();
  path_.clear();
}

bool DriveSearch::SearchFolder() {
  const std::size_t length = path_.size();
  fs::FolderEntries entries(path_);
  ++foldersSearched_;
  while (entries.Next()) {
    DispatchWhenDue();
    if (entries.IsFolder()) {
      if (IsDotEntry(entries.Name())) continue;
      path_ += entries.Name();
      path_ += L'\\';
      // A tree can only lead back into itself through a reparse point (a
      // junction, a symbolic link, a mounted volume; Wine reports symbolic
      // links and mount points as such). Only there are folders identified,
      // the open ones first, so that ordinary folders cost nothing extra.
      const bool linked = entries.IsLink();
      bool enter = true;
      if (linked) {
        MarkOpenFoldersVisited();
        enter = MarkVisited(path_);
      }
      if (enter) {
        openFolders_.push_back(path_.size());
        if (linked) markedOpen_ = openFolders_.size();
        bool ended = SearchFolder();
        openFolders_.pop_back();
        markedOpen_ = std::min(markedOpen_, openFolders_.size());
        if (ended) return true;
      }
      path_.resize(length);
    } else if (IsSoughtName(entries.Name())) {
      found_ = path_ + entries.Name();
      return true;
    }
  }
  return false;
}

void DriveSearch::DispatchWhenDue() {
  if (--entriesToClockRead_ > 0) return;
  entriesToClockRead_ = kEntriesPerClockRead;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  if (now.QuadPart < dispatchDue_) return;
  win::DispatchPendingMessages();
  // Counted from the end of the dispatch, so that slow handlers (painting)
  // cannot leave the walk almost no time between two dispatches.
  QueryPerformanceCounter(&now);
  dispatchDue_ = now.QuadPart + dispatchInterval_;
}

bool DriveSearch::IsSoughtName(const wchar_t* name) const {
  const wchar_t* sought = sought_.c_str();
  for (; *name && *sought; ++name, ++sought)
    if (FoldAsciiCase(*name) != FoldAsciiCase(*sought)) return false;
  return *name == *sought;
}

bool DriveSearch::MarkVisited(const std::wstring& path) {
  // Wine gives every folder of one drive letter the same serial number, even
  // across Linux file systems; the creation time tells their roots apart.
  const std::optional<fs::FolderIdentity> identity = fs::IdentifyFolder(path);
  return !identity || visited_.insert(*identity).second;
}

void DriveSearch::MarkOpenFoldersVisited() {
  for (; markedOpen_ < openFolders_.size(); ++markedOpen_) MarkVisited(path_.substr(0, openFolders_[markedOpen_]));
}

}  // namespace havenlicht
