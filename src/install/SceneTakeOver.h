#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "install/core/PrefixShift.h"
#include "win/MovableFile.h"

namespace havenlicht {

// Installs a package scene by moving the package's own file into the game's
// scene folder and putting the header in front of its bytes there. The
// scene is written once, as by a copy, but the drive is spared a second
// file and its deletion at the end of the run (under Wine deleting a 2 MB
// file costs about as much as writing it). Only within one drive and for a
// plain file; any other scene is copied.
class SceneTakeOver {
 public:
  // Holds the package scene for the take-over. Null, with nothing changed,
  // when it cannot be held (missing, held open by another program) or is not
  // a plain file. `buffer` carries the bytes piece by piece; it must outlive
  // the take-over.
  static std::unique_ptr<SceneTakeOver> Begin(const std::string& packageScene, std::span<char> buffer);

  // Moves the scene to `installed`, replacing a file there. False, with
  // nothing changed, when that is not possible within the drive.
  bool MoveTo(const std::string& installed);

  // Puts the header in front of the scene's bytes. Throws InOutError; the
  // file can be put back all the same.
  void PutHeaderInFront(std::string_view header);

  // Gives the package its scene back, bytes and name as they were. Throws
  // InOutError when that fails.
  void PutBack();

 private:
  class HeldFile : public PieceFile {
   public:
    explicit HeldFile(win::MovableFile& file) : file_(file) {}
    void ReadAt(std::uint64_t offset, std::span<char> into) override { file_.ReadAt(offset, into); }
    void WriteAt(std::uint64_t offset, std::span<const char> bytes) override { file_.WriteAt(offset, bytes); }
    void Truncate(std::uint64_t size) override { file_.Truncate(size); }

   private:
    win::MovableFile& file_;
  };

  SceneTakeOver(std::unique_ptr<win::MovableFile> file, std::span<char> buffer);

  std::unique_ptr<win::MovableFile> file_;
  std::string packagePath_;
  HeldFile held_;
  PrefixShift shift_;
};

}  // namespace havenlicht
