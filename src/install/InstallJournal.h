#pragma once
#include <optional>
#include <string>
#include <vector>


namespace havenlicht {

// Remembers what an installation changed in the game folder so that a failed
// run can put the game back as it was before the run.
class InstallJournal {
 public:
  // The game's text table before the run. nullopt when it could not be read
  // (then the run cannot have changed it either: its decode fails first).
  void KeepTextTable(const std::wstring& path, std::optional<std::string> bytes);

  // Call before a file in the game is written for the first time in this run:
  // remembers whether it existed and its bytes. Throws when it exists but
  // cannot be read, since it could not be restored then.
  void KeepBeforeWriting(const std::wstring& path);

  // Files the run creates that never belong to the game (working files).
  void KeepTemporary(const std::wstring& path);

  // The run went through: lets go of the files it holds. Nothing is put
  // back any more.
  void Settle();

  // Puts everything back, as far as the system allows; never throws.
  void Rollback() noexcept;

 private:
  struct Kept {
    std::wstring path;
    std::optional<std::string> bytes;  // nullopt: the file did not exist
  };
  std::optional<Kept> textTable_;
  std::vector<Kept> files_;
  std::vector<std::wstring> temporaries_;
};

}  // namespace havenlicht
