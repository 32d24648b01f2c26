#pragma once

namespace havenlicht::win {

// Records the system the program runs on, one fact a line: the Windows
// version and build (RtlGetVersion, which tells the truth whatever the
// manifest says), the Wine version where there is one, the ANSI code page,
// the user interface language and whether the program runs elevated.
void LogSystemFacts();

}  // namespace havenlicht::win
