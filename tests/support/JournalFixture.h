#pragma once
// Journals of runs cut off, written by the tests as a run writes them: the
// files' identities as the system tells them, the game's table listing the
// campaign.
#include <array>
#include <string>

#include "base/GameFiles.h"
#include "install/core/JournalFormat.h"

namespace havenlicht::test {

// The identity and size of the file at `path` (support/PathText.h), as a run
// records a package file; all zero when it cannot be opened.
FileMark MarkOf(const std::string& path);

// A journal as the program's first version wrote it: the record alone, its
// stage in it, no file marks and no scene lines.
std::string FirstVersionJournal(const Journal& journal);

// The game's sample table (support/GameFixture.h) with a campaign of these
// scene names entered as a run enters it, encoded as "text.cod" holds it.
std::string TableListing(const std::array<std::string, kMaxScenes>& sceneNames);

}  // namespace havenlicht::test
