#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "install/SceneTakeOver.h"

namespace havenlicht {

// Remembers what an installation changed in the game folder so that a failed
// run can put the game back as it was before the run.
class InstallJournal {
 public:
  // The game's text table before the run. nullopt when it could not be read
  // (then the run cannot have changed it either: its decode fails first).
  void KeepTextTable(const std::string& path, std::optional<std::string> bytes);

  // Call before a file in the game is written for the first time in this run:
  // remembers whether it existed and its bytes. Throws when it exists but
  // cannot be read, since it could not be restored then.
  void KeepBeforeWriting(const std::string& path);

  // Files the run creates that never belong to the game (working files).
  void KeepTemporary(const std::string& path);

  // The buffer through which taken-over scenes move their bytes, now and
  // when they are put back: it lives as long as the journal. One for the
  // whole run, since under Wine every fresh page of memory costs a fault.
  std::span<char> PieceBuffer();

  // A package scene being taken over as an installed scene (through
  // PieceBuffer); the journal holds it and its file until the run is settled.
  SceneTakeOver& KeepTakenOver(std::unique_ptr<SceneTakeOver> takeOver);

  // The run went through: lets go of the files it holds. Nothing is put
  // back any more.
  void Settle();

  // Puts everything back, as far as the system allows; never throws.
  void Rollback() noexcept;

 private:
  struct Kept {
    std::string path;
    std::optional<std::string> bytes;  // nullopt: the file did not exist
  };
  std::optional<Kept> textTable_;
  std::vector<Kept> files_;
  std::vector<std::string> temporaries_;
  std::vector<char> pieceBuffer_;
  std::vector<std::unique_ptr<SceneTakeOver>> takenOver_;
};

}  // namespace havenlicht
