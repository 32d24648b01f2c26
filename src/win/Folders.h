#pragma once
#include <windows.h>

#include <compare>
#include <optional>
#include <string>

#include "win/Handles.h"

namespace havenlicht::win {

// The entries of one folder, in the order in which its file system lists
// them, of every attribute (hidden, system, folders, "." and ".." too). The
// listing is opened at construction and closed with the object; like every
// call of the file layer it takes paths at any length (their \\?\ form) and
// announces itself as a read of the folder (win/FileEvents).
class FolderEntries {
 public:
  // folder: ends in a backslash. A folder that does not exist, cannot be
  // listed (no rights, a path too long) or lies on a drive that is not ready
  // gives no entries; nothing is thrown.
  explicit FolderEntries(const std::wstring& folder);
  FolderEntries(const FolderEntries&) = delete;
  FolderEntries& operator=(const FolderEntries&) = delete;

  // Moves to the next entry, the first at the first call; false when there
  // is none left.
  bool Next();
  // The entry's name, without its folder.
  const wchar_t* Name() const { return entry_.cFileName; }
  bool IsFolder() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  // A junction, symbolic link or mount point (a reparse point).
  bool IsLink() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

 private:
  // The entry is filled by the call that opens the listing: declared first.
  WIN32_FIND_DATAW entry_{};
  FindHandle find_;
  bool started_ = false;
};

// What tells two folders apart when one is reached through a link: volume
// serial number, file index and creation time.
struct FolderIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  DWORD createdHigh;
  DWORD createdLow;
  auto operator<=>(const FolderIdentity&) const = default;
};

// The identity of the folder at `path`; nullopt when it cannot be opened.
// Reads attributes only.
std::optional<FolderIdentity> IdentifyFolder(const std::wstring& path);

// Whether this program may make a file at `path` (which must not exist):
// tried with a hidden temporary file that the system removes as soon as it
// is closed, so nothing stays. False only when the system refuses it as
// access denied; any other failure is no question of rights.
bool MayCreateFile(const std::wstring& path);
// Whether this program may open the existing file at `path` for writing:
// tried without truncation and shared with everyone, so nothing changes.
// False only when the system refuses it as access denied (a file that
// another program holds open is no question of rights).
bool MayWriteFile(const std::wstring& path);

}  // namespace havenlicht::win
