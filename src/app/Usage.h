#pragma once
#include "app/CommandLine.h"

namespace havenlicht {

// The answer to a command line that starts no run: the help (/?) with the
// switches, or the complaint about an unknown switch (or /still without
// /pruefen) followed by the help. In a box, or, when the command line asked
// for quiet, on standard output alone. Returns the exit code: 0 for the
// help, CheckExitCode::CheckFailed (4) otherwise.
int AnswerCommandLine(const StartRequest& request);

}  // namespace havenlicht
