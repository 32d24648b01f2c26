#pragma once
#include <windows.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "fs/ByPath.h"

namespace havenlicht {

// Finds the first file of a given name on the drives A: to Z:, in this order,
// depth first within each drive in the order in which its file system lists
// the entries. Letters A to Z in the name compare without regard to case,
// every other character exactly; folders never match. Before the first entry,
// and before any later entry once kDispatchIntervalMs has passed since the last
// dispatch, it dispatches the thread's pending window messages
// (win::DispatchPendingMessages), so the windows stay alive; a window that
// the running work holds takes no input meanwhile.
//
// A folder reached through a link (a junction, a symbolic link, a mount
// point: a reparse point) is searched only if it is neither one of the
// folders being searched nor a folder reached through a link before; folders
// are known by volume serial number, file index and creation time. So links back into the tree (Wine's
// drive Z: holds the whole Linux root, prefix and /proc included) cannot make
// the search run forever, and a folder linked from several places is
// searched once.
class DriveSearch {
 public:
  // The longest the search walks between two message dispatches, when no
  // single file system call takes longer.
  static constexpr int kDispatchIntervalMs = 10;

  DriveSearch();

  // Stores the name sought (Windows-1252); switches the search off and
  // empties Found.
  void SetSearch(const std::string& name);
  const std::string& Search() const { return search_; }

  // Switching on empties Found and, when a name is set, runs the whole search
  // before returning. Critical-error boxes (a drive without a medium) are off
  // while it runs.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // Full path of the first match, as the file system names it, or empty.
  const std::wstring& Found() const { return found_; }

  // The folders to search, in this order; "A:\" to "Z:\" unless changed.
  const std::vector<std::wstring>& SearchRoots() const { return roots_; }
  void SetSearchRoots(std::vector<std::wstring> roots) { roots_ = std::move(roots); }

 private:
  void Run();
  // Dispatches the pending messages when kDispatchIntervalMs has passed since
  // the end of the last dispatch.
  void DispatchWhenDue();
  // Searches the folder whose path (ending in a backslash) is in path_;
  // returns true when a match has ended the search.
  bool SearchFolder();
  bool IsSoughtName(const wchar_t* name) const;
  // Records the folder at `path` as visited; false when it was visited
  // before. A folder that cannot be opened counts as new.
  bool MarkVisited(const std::wstring& path);
  // Records every folder on the way down to the current one.
  void MarkOpenFoldersVisited();

  std::string search_;
  bool enabled_ = false;
  std::wstring found_;
  std::vector<std::wstring> roots_;

  // State of one run.
  std::wstring sought_;
  std::wstring path_;
  std::set<fs::FolderIdentity> visited_;
  std::size_t foldersSearched_ = 0;  // for the log
  // Path lengths of the folders being searched, outermost first; the first
  // markedOpen_ of them are recorded in visited_.
  std::vector<std::size_t> openFolders_;
  std::size_t markedOpen_ = 0;
  // Entries still to pass before the clock is read again, and the counter
  // value (performance counter ticks) from which a dispatch is due.
  int entriesToClockRead_ = 0;
  LONGLONG dispatchDue_ = 0;
  LONGLONG dispatchInterval_ = 0;
};

}  // namespace havenlicht
