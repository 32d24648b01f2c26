#pragma once
#include <string>

namespace havenlicht {

// The folder part of a path: everything up to and including its last
// backslash (or slash), or empty when it has none.
inline std::wstring FolderOfPath(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }
inline std::string FolderOfPath(const std::string& path) { return path.substr(0, path.find_last_of("\\/") + 1); }

}  // namespace havenlicht
