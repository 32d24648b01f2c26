#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/Handles.h"

namespace havenlicht::win {

// Links (symbolic links, junctions, any reparse point) are not followed out
// of the folders the program writes: someone who may write the game folder
// could otherwise make a name the program writes point anywhere, and a start
// as administrator would write, rename or delete there.
//
// Windows opens the link itself when asked to (FILE_FLAG_OPEN_REPARSE_POINT)
// and shows it in the handle's attribute tag. Wine 8 follows a Unix symbolic
// link whatever the flag, also when it deletes or renames, and shows it only
// in the handle's final path, which is then the link's target. So a handle is
// taken for the file it was asked for only when neither shows a link.

// The system's code for a refused link, ERROR_REPARSE_POINT_ENCOUNTERED
// (which MinGW's headers lack): "I/O-Fehler 4395".
inline constexpr DWORD kLinkRefusedCode = 4395;

// Flags for every open of a file the program reads, writes, renames or deletes.
inline constexpr DWORD kNoFollowFlags = FILE_FLAG_OPEN_REPARSE_POINT;

// Whether the open handle is `path` itself: no reparse point, and its final
// path is its folder's final path followed by its name (letter case aside).
bool IsOwnFile(HANDLE file, const std::wstring& path);
// While one lives (a run, a recovery), IsOwnFile looks up each folder's
// place once instead of opening the folder at every file: the open costs
// more than the check itself. Remembering it is as safe: a file is taken
// only when its own final path, links resolved, lies in the folder's
// remembered place; a folder moved or replaced meanwhile only makes the
// files opened through it fail the check.
class FolderPathMemo {
 public:
  FolderPathMemo();
  ~FolderPathMemo();
  FolderPathMemo(const FolderPathMemo&) = delete;
  FolderPathMemo& operator=(const FolderPathMemo&) = delete;

  // Where a folder lies, in the two forms IsOwnFile compares; nullopt where
  // the system gave none.
  struct Place {
    std::wstring folder;  // as the program names it, with its backslash
    std::optional<std::wstring> finalPath, belowVolume;
    bool whereItSays = false;  // found where its path says (HeldFolder)
  };
  // The place of `folder`, remembered by the innermost memo if there is one.
  static std::optional<Place> Lookup(const std::wstring& folder);

 private:
  friend class HeldFolder;
  // A held folder's place, for the files in it and the folders below it.
  static void Remember(const Place& place);
  static std::optional<Place> Remembered(const std::wstring& folder);

  FolderPathMemo* outer_;
  std::vector<Place> places_;
};

// Throws InOutError(kLinkRefusedCode) unless IsOwnFile.
void RefuseLink(HANDLE file, const std::wstring& path);

// Opens an existing file (not a folder) with the given access, not through a
// link; throws InOutError with the system's code, or kLinkRefusedCode.
FileHandle OpenOwnFile(const std::wstring& systemPath, const std::wstring& path, DWORD access, DWORD share,
                       DWORD flags = 0);

// A folder the program writes into, opened once and held while it works:
// refused when it is a link or when it lies elsewhere than its path says
// (a link on the way to it). Held without FILE_SHARE_DELETE, so that Windows
// does not let it be renamed or replaced meanwhile.
class HeldFolder {
 public:
  HeldFolder() = default;
  // Throws InOutError(kLinkRefusedCode) for a link; a missing folder is held
  // as nothing (what is written there fails on its own).
  static HeldFolder HoldIfPresent(const std::wstring& folder);
  bool Held() const { return handle_.Valid(); }

 private:
  explicit HeldFolder(FileHandle handle) : handle_(std::move(handle)) {}
  static bool LiesInCheckedParent(const FolderPathMemo::Place& found);
  FileHandle handle_;
};

}  // namespace havenlicht::win
