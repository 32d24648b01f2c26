#pragma once
#include <cstdint>
#include <string>

#include "app/ExitCode.h"
#include "package/core/Finding.h"
#include "win/MessageBox.h"

namespace havenlicht {

// What the check run found, counted for its verdict.
struct CheckTally {
  int errors = 0;
  int warnings = 0;
  // One of the errors is a refusal of a normal start (a damaged package, a
  // campaign already installed); the others make the installation fail or
  // install nothing.
  bool refused = false;
  bool gameFound = false;
  // The campaign number the installation would give (when the table was
  // checked and has room).
  std::int32_t campaignNumber = -1;
  // Empty when the check ran to its end; else why it stopped.
  std::string stopped;
};

enum class CheckVerdict { Installs, InstallsWithWarnings, Refused, Fails, GameNotFound, CheckFailed };

// A check that stopped outweighs everything; then errors, also without the
// game (a build machine has none, and a package error must still fail the
// build); then the missing game; then warnings.
CheckVerdict JudgeCheck(const CheckTally& tally);

CheckExitCode ExitCodeOf(CheckVerdict verdict);

// The box's first line, Windows-1252 bytes: "Das Paket kann installiert werden." ...
const char* VerdictText(CheckVerdict verdict);

// The box's icon: error for errors and a check that stopped, warning for
// warnings and a missing game, information when all is well.
win::MessageIcon VerdictIcon(CheckVerdict verdict);

// The check's last line, in the log and on standard output:
// "check result: the package would install, as campaign number 2 (exit code 0)".
std::string ResultLine(CheckVerdict verdict, const CheckTally& tally);

}  // namespace havenlicht
