#pragma once
#include <string_view>

namespace havenlicht::win {

// Whether two paths (or file names) are the same to the file system: the
// program's one path comparison. Ordinal, ignoring case by the system's own
// upper-case table (CompareStringOrdinal), as NTFS matches file names, not
// only A to Z; nothing else is resolved (short names, "..", a trailing
// backslash, / for \ all make another path).
// https://learn.microsoft.com/windows/win32/api/stringapiset/nf-stringapiset-comparestringordinal
bool SamePath(std::wstring_view a, std::wstring_view b);
// Whether `path` begins with `prefix` by the same rule.
bool PathStartsWith(std::wstring_view path, std::wstring_view prefix);

}  // namespace havenlicht::win
