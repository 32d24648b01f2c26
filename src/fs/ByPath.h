#pragma once
#include <windows.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fs/Handle.h"

// What the program asks of the file system by path: questions and listings
// that change nothing (the package check, the game lookup, the drive
// search), and the path forms and comparison every part of the program
// shares. Anything the program changes goes through a held folder instead
// (fs/Folder.h).
namespace havenlicht::fs {

// The form of a path that the system's file calls take at any length.
std::wstring SystemPath(const std::wstring& path);

// The full, normalised form of a path as the system resolves it
// (GetFullPathNameW): relative parts, "." and ".." resolved, '/' made '\'.
// A path in the \\?\ form (\\?\X:\... or \\?\UNC\server\share\...) is taken
// in its plain form first. Nothing is looked up on the disk; links are not
// resolved. nullopt when the system gives no full path.
std::optional<std::wstring> FullPathName(const std::wstring& path);

// Whether two paths (or file names) are the same to the file system: the
// program's one path comparison. Ordinal, ignoring case by the system's own
// upper-case table (CompareStringOrdinal), as NTFS matches file names, not
// only A to Z; nothing else is resolved (short names, "..", a trailing
// backslash, / for \ all make another path).
// https://learn.microsoft.com/windows/win32/api/stringapiset/nf-stringapiset-comparestringordinal
bool SamePath(std::wstring_view a, std::wstring_view b);
// Whether `path` begins with `prefix` by the same rule.
bool PathStartsWith(std::wstring_view path, std::wstring_view prefix);

// True for an existing file at `path`; a folder does not count. Never fails.
bool IsFileAt(const std::wstring& path);
// The size of an existing file at `path`, 0 when it cannot be learned. Never fails.
std::uint64_t FileSizeAt(const std::wstring& path);

// The entries of one folder, in the order in which its file system lists
// them, of every attribute (hidden, system, folders, "." and ".." too). The
// listing is opened at construction and closed with the object; it takes
// paths at any length and announces itself as a read of the folder
// (fs/FileEvents.h).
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

}  // namespace havenlicht::fs
