#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace havenlicht::win {

// Havenlicht.log on the disk. Neither call follows a link: a log file that is
// a symbolic link, a junction, a hard link (more than one name) or whose
// final path lies elsewhere than its folder is neither read nor written
// through; a new log of the program's own takes its name. Neither throws.

// The end of the log at `path`, at most `limit` bytes of it; empty when there
// is none, it cannot be read, or it is not a file of its own.
std::string ReadEarlierLog(const std::wstring& path, std::size_t limit);

// Puts `bytes` at `path` whole: written to a new file beside it
// (path + ".new"), then renamed over the old log; `durable`: flushed to the
// disk before and after the rename. False when any step failed; the old log
// then stays as it was.
bool ReplaceLog(const std::wstring& path, std::string_view bytes, bool durable);

}  // namespace havenlicht::win
