#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fs/Handle.h"

// The bottom of the file layer: the system's own calls, one each, returning
// the system's code (ERROR_SUCCESS when they worked) and never throwing.
// Nothing here checks what a handle is: that is the folder's part
// (fs/Folder.h), above this.
namespace havenlicht::fs::native {

// Whether `name` is one plain path segment: not empty, not "." or "..", no
// separator, stream (':'), wildcard or control character.
bool IsPlainName(const std::wstring& name);

// How an open relative to a folder goes, in the system's native terms.
struct OpenHow {
  ACCESS_MASK access;
  DWORD share;
  ULONG disposition;                         // FILE_OPEN, FILE_CREATE, FILE_OPEN_IF
  ULONG options = 0;                         // besides synchronous I/O and the kind of entry
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // of an entry made new
  bool folder = false;                       // a folder rather than a file
  // A link is opened as itself (FILE_OPEN_REPARSE_POINT), not followed.
  bool asItself = true;
};

// Opens `name` (IsPlainName) relative to the folder's handle: NtCreateFile
// with the folder as RootDirectory and an anonymous security quality of
// service, so a named pipe answering the open learns nothing of the user. A
// name that is not plain fails as ERROR_INVALID_NAME without a call.
DWORD OpenRelative(HANDLE folder, const std::wstring& name, const OpenHow& how, FileHandle& opened);

// The flags of every open by path: a folder (backup semantics), and a named
// pipe answering the open learns nothing of the user (SECURITY_ANONYMOUS is
// 0: the level is given by SECURITY_SQOS_PRESENT). No
// FILE_FLAG_OPEN_REPARSE_POINT: a path reaches its folder through the links
// on the way, as the player or the system set them up.
inline constexpr DWORD kByPathFlags = FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;

// Opens the folder at `path` (any length) for `access`, following every link
// on the way and at its own name, as the system does for a path.
DWORD OpenFolderByPath(const std::wstring& path, ACCESS_MASK access, DWORD share, FileHandle& opened);

// Renames the open file (opened with DELETE access) to `name` in the folder:
// NtSetInformationFile(FileRenameInformation) with the folder as
// RootDirectory, which both Windows and Wine take.
DWORD RenameRelative(HANDLE file, HANDLE folder, const std::wstring& name, bool replace);

// Marks the open file (opened with DELETE) for deletion; its name goes when
// the last handle to it is closed.
DWORD MarkForDeletion(HANDLE file);

// Clears the read-only attribute of the open file (opened with FILE_WRITE_ATTRIBUTES).
DWORD ClearReadOnly(HANDLE file, DWORD attributes);

// What a handle tells of itself: three small queries of the file, none of
// its volume.
struct Facts {
  DWORD attributes = 0;
  DWORD reparseTag = 0;  // where the attributes show a reparse point
  DWORD links = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
};
DWORD QueryFacts(HANDLE handle, Facts& facts);
// The serial number of the handle's volume; 0 where the volume tells none
// (under Wine a drive its mount manager does not know, such as a RAM
// drive), as GetFileInformationByHandle gives it. Dearer than the facts:
// under Wine each is a round trip to the mount manager.
DWORD VolumeSerial(HANDLE handle);
// Whether a reparse tag makes its entry a link to another place (a name
// surrogate: symbolic links, junctions, mount points and the like), as
// opposed to one that keeps the entry itself (cloud files, deduplication).
bool IsLinkTag(DWORD tag);

// The handle's final path without the \\?\ prefix and a trailing backslash;
// nullopt where the system gives none.
std::optional<std::wstring> FinalPath(HANDLE handle);
// The handle's path below its volume's root, without a trailing backslash.
std::optional<std::wstring> PathBelowVolume(HANDLE handle);

DWORD Read(HANDLE file, char* into, DWORD count, DWORD& got);
DWORD Write(HANDLE file, const char* bytes, DWORD count, DWORD& written);
DWORD Seek(HANDLE file, std::uint64_t offset);
DWORD Flush(HANDLE file);
DWORD CutHere(HANDLE file);

// How many calls of each kind the layer made in this process: for the
// benchmarks and the tests that hold the layer to its few calls.
struct CallCounts {
  unsigned opens = 0;
  unsigned handleQueries = 0;  // facts
  unsigned volumeQueries = 0;
  unsigned finalPathQueries = 0;  // final paths and paths below the volume
  unsigned flushes = 0;
  unsigned renames = 0;
  unsigned deletions = 0;
};
const CallCounts& Counts();

}  // namespace havenlicht::fs::native
