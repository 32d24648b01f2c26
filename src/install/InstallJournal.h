#pragma once
#include <string>

#include "base/GameFiles.h"
#include "fs/Session.h"
#include "install/core/JournalFormat.h"

namespace havenlicht {

// The journal file of an installation in the game folder: hidden, named
// kJournalFileName (base/GameFiles.h). Paths given and taken here are
// UTF-16, as the system names the files; the file holds them as UTF-8,
// converted exactly.

std::wstring JournalPathIn(const std::wstring& gameFolder);

// The name under which a file's earlier content is kept while a run lasts,
// beside it.
std::wstring BackupNameFor(const std::wstring& name);

// The folders a run or a recovery acts in, held by its file session: the
// folder that holds the journal, its scene folder (nullptr where there is
// none) and the package (nullptr where the package is not to be touched).
struct JournalFolders {
  const fs::Folder& game;
  const fs::Folder* scenes = nullptr;
  const fs::Folder* package = nullptr;
};

// The journal of one run: the run names every file it will create or replace
// before it changes anything, then writes the journal to disk.
class InstallJournal {
 public:
  // Throws InOutError (ERROR_NO_UNICODE_TRANSLATION) for a folder whose
  // name is no well-formed UTF-16, which the journal could not hold; so
  // does each Expect call for such a file.
  explicit InstallJournal(const JournalFolders& folders);

  // Names the file `name` in `folder` (the game or its scene folder) that the
  // run will write. When it exists now, its content is to be kept under the
  // returned backup name until the run completes (the run makes that
  // backup); else the result is empty.
  std::wstring Expect(JournalRole role, const fs::Folder& folder, const std::wstring& name);
  // The same for a scene in a scene folder that is not there: never a backup.
  void ExpectInMissingScenes(const std::wstring& name);
  // Names a file in the game folder that the run creates itself whether or
  // not one is there (a temporary file): an undo removes it.
  void ExpectTemporary(const std::wstring& name);
  // A file of the package, removed when everything is in place.
  void ExpectPackageFile(const std::wstring& name);

  // Puts the journal on disk at this stage: written to a new temporary file,
  // flushed, then renamed over the journal with the rename on the disk, so
  // that the journal on disk is always either the previous whole one or
  // this one. Throws InOutError.
  void Write(JournalStage stage);

  // Puts the game back as before the run and removes the journal; never
  // throws. What cannot be put back leaves the journal in place, so that
  // the next start tries again. Returns whether everything was put back.
  bool Undo() noexcept;
  // Removes the run's own files, the kept earlier contents and the package,
  // then the journal. Failed deletions go unnoticed.
  void Finish() noexcept;

 private:
  JournalFolders folders_;
  Journal journal_;
};

// What the start-up found and did about an earlier run.
struct RecoveryReport {
  enum class Outcome {
    NoJournal,   // no run was interrupted
    Undone,      // a run cut off before its scenes were in place was undone
    Finished,    // a run cut off while it removed the package was finished
    Unreadable,  // the journal cannot be read: nothing was changed
    Stuck,       // the undo could not put everything back: the journal stays
  };
  Outcome outcome = Outcome::NoJournal;
  std::wstring journalPath;
  std::wstring packageFolder;  // the interrupted run's package (Undone, Finished)
  // Whether that package is the one beside the running program (the same
  // folder by its file ID): only then are its files removed by a finish.
  bool packageBesideProgram = false;
};

// Looks for the journal of an interrupted run in the game folder and undoes
// or finishes that run. Every step can be repeated, so a recovery that is cut
// off itself is completed by the next one. The package's files are removed
// only when the journal's package folder is `programFolder`, the folder of
// the running program (the same folder by its file ID); another package is
// left complete, and the game side is finished or undone all the same.
// Every file operation is as patient as `patience` says (the default is a
// single try). Never throws.
RecoveryReport RecoverInterruptedInstallation(const std::wstring& gameFolder, const std::wstring& programFolder,
                                              const fs::Patience& patience = {}) noexcept;

}  // namespace havenlicht
