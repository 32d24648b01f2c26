#pragma once
#include <string>
#include <vector>

#include "base/LogPrivacy.h"

namespace havenlicht::win {

// The folders that name the player, for the log (base/LogPrivacy.h): the
// user's profile folder as %USERPROFILE%, the temporary folder as %TEMP%,
// and under Wine the Linux home folder (as Wine's drives reach it) as
// %HOME%. Each in the forms a path may take: as given, long and short
// (8.3) names. A folder the system does not tell is left out.
std::vector<FolderAlias> PlayerFolders();

// The user's temporary folder (GetTempPathW), ending in a backslash; empty
// when the system gives none.
std::wstring TemporaryFolder();

}  // namespace havenlicht::win
