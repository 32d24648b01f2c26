#pragma once
// A game under the prefix's Program Files (x86), where Windows would
// virtualize the game's file access, and the current user's VirtualStore
// beside it. Wine has no virtualization: the tests lay out the VirtualStore
// the way Windows would have left it. Paths as support/PathText.h says;
// folders end in a backslash.
#include <string>

namespace havenlicht::test {

// C:\Program Files (x86)\Anno 1602\ as this system names Program Files (x86).
std::string ProgramFilesGameFolder();
// The current user's VirtualStore counterpart of a folder:
// %LOCALAPPDATA%\VirtualStore\ followed by the path without its drive.
std::string VirtualStoreFolderOf(const std::string& folder);
// Whether a folder exists.
bool FolderExists(const std::string& folder);
// Makes the folder with every missing folder above it.
void MakeFolders(const std::string& folder);
// Whether a new file cannot be made in the folder (tried, nothing is left).
bool RefusesNewFiles(const std::string& folder);

// A folder that a test or the program under test makes: removed at scope
// exit with everything in it, and so is each folder above it that was not
// there when this was constructed (those that were stay).
class FolderRemovedAtExit {
 public:
  explicit FolderRemovedAtExit(const std::string& folder);
  FolderRemovedAtExit(const FolderRemovedAtExit&) = delete;
  FolderRemovedAtExit& operator=(const FolderRemovedAtExit&) = delete;
  ~FolderRemovedAtExit();
  void Make() const { MakeFolders(folder_); }
  const std::string& Path() const { return folder_; }
  std::string operator/(const std::string& name) const { return folder_ + name; }

 private:
  std::string folder_;
  std::string topmostMissing_;  // empty when the folder was there
};

// A game under Program Files (x86) with its files written, and its (empty)
// VirtualStore folder, both made here and removed at scope exit. Throws
// when the game folder is there already: it is not the test's to remove.
struct ProtectedGameFolders {
  explicit ProtectedGameFolders(const std::string& standinVariant = "v10005");

  const std::string folder;  // first: checked before either folder is taken on
  FolderRemovedAtExit game;
  FolderRemovedAtExit store;
};

}  // namespace havenlicht::test
