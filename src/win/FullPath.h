#pragma once
#include <optional>
#include <string>

namespace havenlicht::win {

// The full, normalised form of a path as the system resolves it
// (GetFullPathNameW): relative parts, "." and ".." resolved, '/' made '\'.
// A path in the \\?\ form (\\?\X:\... or \\?\UNC\server\share\...) is taken
// in its plain form first. Nothing is looked up on the disk; links are not
// resolved. nullopt when the system gives no full path.
std::optional<std::wstring> FullPathName(const std::wstring& path);

}  // namespace havenlicht::win
