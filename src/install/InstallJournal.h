#pragma once
#include <optional>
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

// The journal of one run: the run's plan names every file it will create or
// replace before it changes anything; the run claims the journal, then
// writes it.
//
// One run at a time: the journal is made with FILE_CREATE, so a run finds
// another's journal instead of writing over it, and it is held open from
// then until it is removed, shared for reading only, so that no other start
// can take it for an interrupted run's, write it or remove it meanwhile.
class InstallJournal {
 public:
  // `planned`: every file the run will write or remove, as the run's plan
  // names them (install/RunPlanning.h).
  InstallJournal(const JournalFolders& folders, Journal planned);
  InstallJournal(const InstallJournal&) = delete;
  InstallJournal& operator=(const InstallJournal&) = delete;
  // A journal claimed but never written is removed: nothing was changed.
  ~InstallJournal();

  // Makes the journal file and holds it. Throws Error PendingJournal when a
  // journal is there already (an earlier run's, or a run that is going on),
  // FileError otherwise.
  void Claim();
  // Puts the journal on disk at this stage, flushed: the first time the
  // whole journal, later a stage record appended to it, so that the journal
  // on disk is always the previous whole one or this one. Throws FileError.
  void Write(JournalStage stage);

  // Puts the game back as before the run and removes the journal; never
  // throws. What cannot be put back leaves the journal in place, so that
  // the next start tries again. Returns whether everything was put back.
  bool Undo() noexcept;
  // Removes the run's own files, the kept earlier contents and the package,
  // then the journal. Failed deletions go unnoticed.
  void Finish() noexcept;

 private:
  // Removes the journal through its own handle; false when it stays.
  bool Remove() noexcept;

  JournalFolders folders_;
  Journal journal_;
  std::optional<fs::File> file_;
  bool written_ = false;
};

// What the start-up found and did about an earlier run.
struct RecoveryReport {
  enum class Outcome {
    NoJournal,    // no run was interrupted
    Undone,       // a run cut off before its scenes were in place was undone
    Finished,     // a run cut off while it removed the package was finished: the game lists the campaign
    Unconfirmed,  // the journal said so, but the game does not list the campaign completely: the game side was
                  // finished, the package left as it is
    Unreadable,   // the journal cannot be read: nothing was changed
    Stuck,        // the undo could not put everything back: the journal stays
    Busy,         // another start holds the journal: an installation is going on; nothing was changed
  };
  Outcome outcome = Outcome::NoJournal;
  std::wstring journalPath;
  std::wstring packageFolder;  // the interrupted run's package, as its journal names it
  // Whether the finish removed files from the folder of the running program
  // (its package's, told by their identities).
  bool packageRemoved = false;
};

// Looks for the journal of an interrupted run in the game folder and undoes
// or finishes that run. Every step can be repeated, so a recovery that is cut
// off itself is completed by the next one. A run's files in the package are
// removed only from `programFolder`, the folder of the running program, and
// only those the journal recorded with their identity at the run's start.
// A journal held by a run that is still going on is left alone. Every file
// operation is as patient as `patience` says (the default is a single try).
// Never throws.
RecoveryReport RecoverInterruptedInstallation(const std::wstring& gameFolder, const std::wstring& programFolder,
                                              const fs::Patience& patience = {}) noexcept;

}  // namespace havenlicht
