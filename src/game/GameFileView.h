#pragma once
#include <string>

namespace havenlicht {

// The questions about the game's folder whose answers decide where the game
// reads and where a run writes. Windows virtualizes the game's file access:
// it is a 32-bit program of 1998 without a manifest, so where it may not
// write (under Program Files, the Windows folder, ProgramData) its writes go
// to the user's VirtualStore, and it reads a file's VirtualStore copy before
// the real one. This program has a manifest and is never virtualized, so it
// must follow those rules itself.
class VirtualizationProbe {
 public:
  virtual ~VirtualizationProbe() = default;
  // Whether the folder lies under a root that Windows virtualizes.
  virtual bool IsUnderVirtualizedRoot(const std::wstring& folder) = 0;
  // The current user's VirtualStore counterpart of the folder, with a
  // trailing backslash. Only asked of a folder under a virtualized root.
  virtual std::wstring VirtualStoreFolder(const std::wstring& folder) = 0;
  // Whether this program may write the game's files in the folder: a new
  // file in it and its "text.cod" opened for writing. Tried, not guessed;
  // changes nothing.
  virtual bool CanWriteGameFiles(const std::wstring& folder) = 0;
  // Whether a file exists (a folder does not count).
  virtual bool FileExists(const std::wstring& path) = 0;
};

// The game's files as the game sees them, and where an installation writes.
struct GameFileView {
  std::wstring gameFolder;       // the real folder, ending in a backslash
  std::wstring storeFolder;      // its VirtualStore counterpart; empty when not virtualized
  std::wstring writeFolder;      // where the table, the scenes, the working files and the backup go
  bool forThisUserOnly = false;  // written to the VirtualStore because the real folder is protected

  // The file the game reads under a name relative to its folder ("text.cod",
  // "Szenes\Name0.szs"): the VirtualStore copy when there is one, else the
  // real file.
  std::wstring GameReads(const std::wstring& relative, VirtualizationProbe& probe) const;
  // The file of that name where this program writes it.
  std::wstring WritePath(const std::wstring& relative) const { return writeFolder + relative; }
};

// The VirtualStore counterpart of a game folder (ending in a backslash)
// where Windows virtualizes the folder, else empty: the view's storeFolder,
// without deciding where a run writes.
std::wstring VirtualStoreFolderOf(const std::wstring& gameFolder, VirtualizationProbe& probe);

// Decides the view of a game folder (ending in a backslash). The write place
// follows the game's table: into the VirtualStore where the game already
// reads a VirtualStore copy of "text.cod"; else the real folder where it can
// be written; else the VirtualStore, as a virtualized installer would write
// (then forThisUserOnly is set: the campaign is there for this Windows user
// only). Asks CanWriteGameFiles only where the folder is virtualized and no
// VirtualStore table exists.
GameFileView ViewGameFolder(const std::wstring& gameFolder, VirtualizationProbe& probe);

}  // namespace havenlicht
