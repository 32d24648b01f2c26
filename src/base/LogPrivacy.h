#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace havenlicht {

// A player sends Havenlicht.log to a campaign's author: the folders that name
// the player (the user's profile folder, the temporary folder inside it)
// are written as the placeholders Windows itself knows them by.
struct FolderAlias {
  std::string folder;  // UTF-8, as the log writes paths; a trailing backslash does not count
  std::string alias;   // "%USERPROFILE%"
};

// The line with every path that begins with one of the folders written with
// its alias instead: "C:\Users\Anna\Downloads\x" gives
// "%USERPROFILE%\Downloads\x". Folders compare without regard to the case
// of A to Z, wherever they stand in the line, and only whole: the folder's
// end must be the line's end, a backslash, a slash or a character that no
// file name holds (C:\Users\Annabel is not C:\Users\Anna). Where several
// fit, the longest wins (the temporary folder inside the profile). A folder
// shorter than four characters (a bare drive) is never replaced.
std::string MaskFolders(std::string_view line, const std::vector<FolderAlias>& aliases);

}  // namespace havenlicht
