#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fs/Folder.h"

namespace havenlicht::fs {

// A pause for a file that another program holds, as a session tells its
// owner of it before it waits: the file, the system's code, the pause and
// the time waited before it.
struct HeldFileWait {
  const std::wstring& path;
  unsigned long code;
  unsigned pauseMs;
  unsigned waitedMs;
};

// How a session meets a file that another program holds for a moment: a
// virus scanner reading each new or changed file, a backup, sync or
// indexing service, Explorer reading icons. An operation that fails because
// the file is in use (a sharing or lock violation, or access denied on a
// file the session wrote or that another program demonstrably holds) is
// tried again after a pause; the pauses double from `firstPause` up to
// `longestPause` until they add up to `total`, and then the failure counts
// as it would have at once. Any other failure counts at once. Times are in
// milliseconds. The waiting and what is said of it are the owner's: the
// file layer calls nothing above itself.
struct Patience {
  unsigned firstPause = 50;
  unsigned longestPause = 500;
  // All pauses of one operation together; 0 is a single try.
  unsigned total = 0;
  // Waits between two tries (the program keeps its windows painted; tests
  // count the pauses and free the file instead).
  std::function<void(unsigned milliseconds)> wait;
  // Told of each pause before it is waited (the program's log).
  std::function<void(const HeldFileWait&)> told;
};

// The state one piece of the program's file work carries down to the file
// layer: the start's backup, an installation run, a recovery, a question. It
// holds the folders the work may change for as long as it lives, the names
// it wrote, and its patience with files other programs hold. Created by the
// work, passed down by reference; nothing of it is found up the stack.
//
// A folder is held as its path reaches it: links on the way to it and at
// its own name (a junction left where a game was moved from, Wine's links
// to the user's folders, a folder OneDrive keeps) are the player's or the
// system's own set-up and are followed. Its identity is then its handle's:
// volume, file ID and final path. Only what lies inside a held folder is
// refused when it is a link (fs/Folder.h).
class Session {
 public:
  explicit Session(Patience patience = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Holds the folder at `path` (ending in a backslash or not) for the
  // session's life. A folder directly inside one held before is opened
  // relative to it, as Folder::Sub does. Throws FileError (FileOp::Hold):
  // the system's code when it cannot be opened (ERROR_FILE_NOT_FOUND or
  // ERROR_PATH_NOT_FOUND when missing), kLinkRefusedCode for a link inside a
  // held folder.
  const Folder& Hold(const std::wstring& path);
  // As Hold, but nullptr for a folder that is not there.
  const Folder* HoldIfPresent(const std::wstring& path);
  // Holds the folder, making it and each missing folder above it first,
  // each relative to the folder above it (a VirtualStore has only the
  // folders that something was written into).
  const Folder& HoldMaking(const std::wstring& path);

  // For the layer itself (fs/Folder.h, fs/File.h): runs `attempt` until it
  // returns ERROR_SUCCESS or the patience gives up, and returns its last
  // code; `waited` is the time waited. `path` names the file in what the
  // owner is told; `name` and `otherName` (in `folder`) name the files of
  // which an access denied is taken for another program's hold.
  DWORD Patiently(const std::function<DWORD()>& attempt, const std::wstring& path, unsigned& waited,
                  const Folder* folder = nullptr, const std::wstring& name = {},
                  const std::wstring& otherName = {}) const;
  // A file this session wrote, created or renamed: an access denied on it
  // is taken for another program that opened it to read it as it appeared
  // (a scanner). Names compare without regard to case.
  void NoteWritten(const Folder& folder, const std::wstring& name);
  bool Wrote(const Folder& folder, const std::wstring& name) const;
  // Keeps a folder this session opened (by Hold, or Folder::Sub), with
  // what its handle showed of itself and its volume's serial number:
  // refused unless it is a folder.
  const Folder& Keep(Folder folder, const native::Facts& facts, DWORD volume, std::optional<std::wstring> finalPath);

 private:
  Patience patience_;
  std::deque<Folder> folders_;  // a deque: references stay valid as it grows
  std::vector<std::pair<FileId, std::wstring>> written_;
};

}  // namespace havenlicht::fs
