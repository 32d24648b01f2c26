#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace havenlicht::win {

// Whole-file helpers over CreateFileW; paths are Windows-1252 bytes.
// Each opens, works and closes within the call.

// What other programs may do with a file while it is open here.
enum class Sharing { None, Read, ReadWrite };

// Reads a whole file. Throws InOutError with the system's error code.
std::string ReadWholeFile(const std::string& path, Sharing sharing);

// The first `count` bytes of a file, fewer when it is shorter. Throws
// InOutError with the system's error code.
std::string ReadFileStart(const std::string& path, std::size_t count, Sharing sharing);

// Creates or truncates `to` and writes `prefix`, then every byte of `from`,
// passed through a small buffer: a large file is never held whole, which
// under Wine would cost a fresh mapping and a page fault per 4 KB. `from` is
// opened first (others may read it meanwhile, not write it), so a source
// that cannot be opened leaves `to` untouched. `to` is flushed to the disk
// before it is closed. Throws InOutError.
void WritePrefixedCopy(const std::string& from, const std::string& to, std::string_view prefix);

// Creates or truncates the file and writes all bytes. A write that falls
// short (a full disk) throws InOutError(101) unless the system gave a code.
void WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes the bytes to a temporary file beside the target, flushes it and
// moves it over the target, so the target is never left half written.
// On failure the old target stays and the temporary file is removed. The
// temporary file is the target's path with kReplacementSuffix appended.
inline constexpr char kReplacementSuffix[] = ".hl-neu";
void ReplaceFileContents(const std::string& path, const std::string& bytes);

// CopyFileW over an existing target; returns whether it succeeded.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// The same, throwing InOutError when the copy did not come about.
void CopyFileChecked(const std::string& from, const std::string& to);
// Renames `from` to `to` on the same drive, replacing a file there, and
// returns once the new name is on the disk. Throws InOutError.
void RenameFile(const std::string& from, const std::string& to);
// DeleteFileW; returns whether it succeeded.
bool DeleteFileIfPresent(const std::string& path);
// Deletes a file the program made itself, clearing a read-only attribute
// first (a copy takes over its source's attribute). Returns whether it succeeded.
bool DeleteWorkingFile(const std::string& path);
// True for an existing file; a folder does not count. Never fails.
bool IsFile(const std::string& path);

}  // namespace havenlicht::win
