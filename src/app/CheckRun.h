#pragma once
#include <string>

namespace havenlicht {

class RunLog;

// The check run for a campaign's author (/pruefen): everything a start does
// up to the press of "Installieren" (the game found, its version read, the
// package read and checked, the game's table checked for the campaign, the
// installation planned), and every pitfall that would ship a broken
// campaign, written to the log, changing nothing: no backup of the table,
// no journal, no recovery (a journal found is reported), no file of the
// game or the package but the log. Without the game the package is checked
// all the same.
//
// Each finding is a line "error: ..." or "warning: ..."; the last line of the
// check is "check result: ..." with the verdict. No window of a normal start
// opens. It ends with one box, "Prüfung": the verdict in German on its first
// line, then the log's path; quiet, with no box at all, the findings and the
// verdict going to standard output instead (win/StandardOutput.h).
// Returns the exit code (CheckExitCode).
int RunCheck(const std::wstring& programFolder, RunLog& log, bool quiet);

}  // namespace havenlicht
