#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "install/core/JournalFormat.h"

namespace havenlicht {

// The journal lies in a folder that other users may be able to write, so the
// recovery takes it as data, never as instructions: it carries out a journal
// only when every path in it is one that a run of this program can have
// written.
//
// - Every entry but the package's lies in the folder that holds the journal
//   (the game folder, or its VirtualStore counterpart) and is named as the
//   run names its files: "text.cod", "text.txt", "Kampagnensample.szs",
//   "Szenes\<campaign><digit>.szs" (each with its role), the run's two
//   temporary names of the table; a backup is exactly the path followed by
//   kBackupSuffix.
// - A package entry lies directly in the journal's package folder and is
//   "Kartwerk.ini", "Kampagnensample.szs" or "<campaign><digit>.szs" (so
//   never the program itself).
// - One campaign name for every scene, a plain file name.
// - Every path is a full path of the forms the program writes: "X:\..." or
//   "\\server\share\...", also with the "\\?\" prefix; no "." or ".."
//   segment, no stream (a ':' past the drive), no device name, no wildcard
//   or control character, no segment that ends in a dot or a blank.
//
// `fullPath` gives the full, normalised form of a path as the system
// resolves it (nullopt when it has none); `journalFolder` is the full path
// of the folder that holds the journal, ending in a backslash. All paths are
// UTF-8. Names are compared without regard to the case of ASCII letters.
using FullPathOf = std::function<std::optional<std::string>(const std::string&)>;
bool IsJournalWithinBounds(const Journal& journal, std::string_view journalFolder, const FullPathOf& fullPath);

// Whether a path is a full path of the forms above (the textual part of the
// decision, also applied to a folder).
bool IsPlainFullPath(std::string_view path);

}  // namespace havenlicht
