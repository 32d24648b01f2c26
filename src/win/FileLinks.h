#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "win/FileSession.h"
#include "win/Handles.h"

namespace havenlicht::win {

// For the file layer (win/FileIo, win/FileSession): opening files and
// folders relative to a held folder's handle, and the checks every opened
// handle passes before the program acts on it.
//
// Links (symbolic links, junctions, any reparse point, hard links) are not
// followed out of the folders the program writes: someone who may write the
// game folder could otherwise make a name the program writes point anywhere,
// and a start as administrator would write, rename or delete there.
//
// Windows opens a link itself when asked to (FILE_OPEN_REPARSE_POINT) and
// shows it in the handle's attributes. Wine 8 follows a Unix symbolic link
// whatever the flag, also relative to a folder, and shows it only in the
// handle's final path, which is then the link's target. So a handle is taken
// for the held folder's own entry only when neither shows a link. A hard
// link shows in neither: its count of links does.

// The system's code for a refused link, ERROR_REPARSE_POINT_ENCOUNTERED
// (which MinGW's headers lack): "I/O-Fehler 4395".
inline constexpr DWORD kLinkRefusedCode = 4395;

// Flags for every CreateFileW of the file layer: a link is opened as itself,
// and a named pipe answering the open learns nothing of the user
// (SECURITY_ANONYMOUS is 0: the level is given by SECURITY_SQOS_PRESENT).
inline constexpr DWORD kOpenFlags = FILE_FLAG_OPEN_REPARSE_POINT | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;

// Whether `name` is one plain path segment: not empty, not "." or "..", no
// separator, stream (':'), wildcard or control character.
bool IsPlainName(const std::wstring& name);

// How an open relative to a folder goes, in the system's native terms.
struct RelativeOpen {
  ACCESS_MASK access;
  DWORD share;
  ULONG disposition;                         // FILE_OPEN, FILE_CREATE, FILE_OPEN_IF
  ULONG options = 0;                         // besides synchronous I/O and FILE_OPEN_REPARSE_POINT
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // of a file made new
  bool folder = false;                       // a folder rather than a file
};

// Opens `name` (IsPlainName) relative to the folder's handle: NtCreateFile
// with the folder as RootDirectory, FILE_OPEN_REPARSE_POINT and an anonymous
// security quality of service. Returns an invalid handle with the system's
// error code (the status mapped to a Win32 code) as the last error when it
// fails; a name that is not plain fails as ERROR_INVALID_NAME without a call.
FileHandle OpenRelative(HANDLE folder, const std::wstring& name, const RelativeOpen& how);

// Renames the open file (opened with DELETE access) to `name` in the folder:
// NtSetInformationFile(FileRenameInformation) with the folder as
// RootDirectory. Returns the system's error code, 0 on success.
DWORD RenameRelative(HANDLE file, HANDLE folder, const std::wstring& name, bool replace);

// What a handle shows of itself.
struct HandleFacts {
  DWORD attributes = 0;
  DWORD volume = 0;
  DWORD links = 0;
  std::uint64_t index = 0;
};
std::optional<HandleFacts> FactsOf(HANDLE handle);

// Which links a use of a file tolerates.
enum class Links {
  // The name alone is acted on (renamed, deleted): another hard link to the
  // file elsewhere keeps its bytes.
  AnyCount,
  // The file is read as a source, written, emptied or has its attributes
  // changed: a file with more than one link is refused.
  Single,
};

// Whether the open handle is `name` in the held folder itself: no reparse
// point, and its final path is the folder's final path followed by the name
// (letter case aside); where the system gives no final path, its path below
// the volume on the folder's volume. With Links::Single, also a single link.
bool IsEntryOf(HANDLE file, const HeldFolder& folder, const std::wstring& name, Links links);
// Throws InOutError(kLinkRefusedCode) unless IsEntryOf.
void RefuseLink(HANDLE file, const HeldFolder& folder, const std::wstring& name, Links links);

// The handle's final path without the \\?\ prefix and a trailing backslash;
// nullopt where the system gives none.
std::optional<std::wstring> FinalPathOf(HANDLE handle);
// The handle's path below its volume's root, without a trailing backslash.
std::optional<std::wstring> PathBelowVolumeOf(HANDLE handle);

// Whether a folder handle, opened by the path `folder`, lies where that path
// says, up from its drive or share (the root's own final path may differ: a
// substituted or mapped drive). Throws InOutError with the system's code
// when the volume cannot be told.
bool LiesWhereItSays(HANDLE handle, const std::wstring& folder);

}  // namespace havenlicht::win
