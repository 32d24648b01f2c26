#pragma once
#include <string_view>

namespace havenlicht {

// Whether Windows takes a file name for a device rather than a file: its
// part before the first dot, without trailing blanks, is CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, or COM or LPT with a digit (also a superscript one, in
// Windows-1252 or UTF-8), in any letter case.
// https://learn.microsoft.com/windows/win32/fileio/naming-a-file
bool IsDeviceFileName(std::string_view fileName);

}  // namespace havenlicht
