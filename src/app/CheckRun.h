#pragma once
#include <string>

namespace havenlicht {

class RunLog;

// Whether the command line (as GetCommandLineW gives it, the program's name
// first) asks for the check run: an argument "/pruefen" or "/check", in any
// letter case. Every other argument is ignored.
bool AsksForCheckRun(const std::wstring& commandLine);

// The check run for a campaign's author: everything a start does up to the
// press of "Installieren" (the game found, its version read, the package
// read and checked, the game's table checked for the campaign, the
// installation planned), written to the log, changing nothing: no backup of
// the table, no journal, no recovery (a journal found is reported), no file
// of the game or the package but the log. No window of a normal start and
// no other message; it ends with one box, "Prüfung", that names the log.
// Returns the exit code (0).
int RunCheck(const std::wstring& programFolder, RunLog& log);

}  // namespace havenlicht
