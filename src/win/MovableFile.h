#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "win/Handles.h"

namespace havenlicht::win {

// A file held open for reading and writing by this program alone: others
// can neither read nor write it meanwhile, only rename or delete it, which
// lets MoveTo give it a new name while it stays held. Paths are
// Windows-1252 bytes.
class MovableFile {
 public:
  // Null when the file cannot be opened so: missing, held open by another
  // program, no access. Nothing is changed then.
  static std::unique_ptr<MovableFile> Open(const std::string& path);

  const std::string& Path() const { return path_; }
  std::uint64_t Size() const { return size_; }
  // No read-only, hidden or system attribute and no second name (hard
  // link): its bytes may be changed in place and belong to this name alone.
  bool Plain() const { return plain_; }

  // Renames the file over `target` on the same drive, replacing a file
  // there. False, with nothing changed, when it cannot: another drive, a
  // target that is held open or read-only.
  bool MoveTo(const std::string& target);

  // Give the file the permissions a file newly made in its folder gets, as
  // a copy there would have; a moved file keeps those of its old folder.
  // Does nothing where the drive keeps no permissions.
  void InheritFolderPermissions();

  // Each does all it is asked or throws InOutError; a write that throws may
  // have written part of its bytes.
  void ReadAt(std::uint64_t offset, std::span<char> into);
  void WriteAt(std::uint64_t offset, std::span<const char> bytes);
  // Cuts the file to `size` bytes when it is longer.
  void Truncate(std::uint64_t size);

 private:
  MovableFile(FileHandle file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
  void Seek(std::uint64_t offset);

  FileHandle file_;
  std::string path_;
  std::uint64_t size_ = 0;
  bool plain_ = false;
};

}  // namespace havenlicht::win
