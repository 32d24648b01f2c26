#pragma once
#include <string>

namespace havenlicht {

// The folder of the running program file, with its trailing backslash, as
// the system names it: the package lies there.
std::wstring ProgramFolder();

}  // namespace havenlicht
