#pragma once
#include <string>

namespace havenlicht::win {

// Whole-file helpers over CreateFileW; paths are Windows-1252 bytes.
// Each opens, works and closes within the call.

// What other programs may do with a file while it is open here.
enum class Sharing { None, Read, ReadWrite };

// Reads a whole file. Throws InOutError with the system's error code.
std::string ReadWholeFile(const std::string& path, Sharing sharing);

// Creates or truncates the file and writes all bytes. A write that falls
// short (a full disk) throws InOutError(101) unless the system gave a code.
void WriteWholeFile(const std::string& path, const std::string& bytes);

// Writes the bytes to a temporary file beside the target, flushes it and
// moves it over the target, so the target is never left half written.
// On failure the old target stays and the temporary file is removed.
void ReplaceFileContents(const std::string& path, const std::string& bytes);

// CopyFileW over an existing target; returns whether it succeeded.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// The same, throwing InOutError when the copy did not come about.
void CopyFileChecked(const std::string& from, const std::string& to);
// DeleteFileW; returns whether it succeeded.
bool DeleteFileIfPresent(const std::string& path);
// True for an existing file; a folder does not count. Never fails.
bool IsFile(const std::string& path);

}  // namespace havenlicht::win
