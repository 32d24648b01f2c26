#pragma once

namespace havenlicht {

// The program's exit codes, for scripts that start it; the README and the
// authors' guide document both tables.

// An ordinary start (no switch).
enum class ExitCode : int {
  // The campaign was installed (or an interrupted installation of it
  // finished at start), or the player ended the program with nothing refused.
  Done = 0,
  // The package was refused (damaged, already installed, an earlier
  // installation that cannot be settled), or the installation failed.
  Refused = 2,
  GameNotFound = 3,
  // A program error escaped, or ended the start before the windows came.
  ProgramError = 4,
  // Another instance of the program is running (this start brought it to
  // the front), or another installation holds the journal.
  AlreadyRunning = 5,
};

// The check run (/pruefen).
enum class CheckExitCode : int {
  Installs = 0,              // the package would install, without a finding
  InstallsWithWarnings = 1,  // it would install, but with warnings
  Fails = 2,                 // it would be refused, or the installation would fail or install nothing
  GameNotFound = 3,          // the package itself has no error, but the game was not found
  CheckFailed = 4,           // the check itself could not run (also: an unknown switch)
};

}  // namespace havenlicht
