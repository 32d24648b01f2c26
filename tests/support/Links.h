#pragma once
#include <string>

namespace havenlicht::test {

// Makes `link` a symbolic link to `target` (both Windows paths as
// support/PathText.h says; the target need not exist). Under Wine this is a
// Unix symbolic link, made with /bin/ln, which Wine 8 follows like the file
// it points to; on Windows a symbolic link (needs developer mode or the
// privilege). Returns false when the system allows none.
bool MakeSymbolicLink(const std::string& link, const std::string& target, bool folder);

// Removes a link as itself (Wine 8's DeleteFileW would delete its target).
void RemoveSymbolicLink(const std::string& link, bool folder);

}  // namespace havenlicht::test
