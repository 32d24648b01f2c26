#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "win/Handles.h"

namespace havenlicht::win {

// The program's one file layer. Paths are UTF-16 as the system gives them;
// a path too long for the system's old limit is passed in its \\?\ form.
// Each call announces what it is about to do (win/FileEvents); inside a
// RetryScope (win/FileRetry) it tries again a file that another program
// holds for a moment. Every failure that remains throws InOutError with the system's error code; a write that
// falls short without one carries kDiskFullCode. Every file is opened,
// used and closed within one operation.

// What other programs may do with a file while it is open here.
enum class Sharing { None, Read, ReadWrite };

// What a file's failures raise: by default InOutError with the system's
// error code. A caller that reports them in the program's own terms names
// the kinds once, at the open: `open` for the open (FileNotOpened and
// FileNotCreated carry the path), `transfer` for every read, write, flush
// and close after it (StreamRead, StreamWrite).
struct FailureKinds {
  ErrorKind open = ErrorKind::InOut;
  ErrorKind transfer = ErrorKind::InOut;
};

// A file open for reading.
class InFile {
 public:
  static InFile Open(const std::wstring& path, Sharing sharing, FailureKinds failures = {});
  // Up to `count` bytes from `offset`, fewer when the file ends first.
  std::string ReadRange(std::uint64_t offset, std::size_t count);
  // Every byte from the current position to the end.
  std::string ReadRest();
  // Fills `into` from the current position; returns how many bytes came (0 at the end).
  std::size_t ReadSome(char* into, std::size_t size);

 private:
  InFile(FileHandle file, ErrorKind transfer) : file_(std::move(file)), transfer_(transfer) {}
  FileHandle file_;
  ErrorKind transfer_;
};

// A file created anew (or emptied) for writing. A file with the read-only
// attribute is refused (access denied) also where the system would open it,
// as Wine run as root does.
class OutFile {
 public:
  // `hidden`: the file is made with the hidden attribute (and an existing
  // hidden one can be emptied, which the system refuses otherwise).
  // A link under that name is refused before anything is written
  // (win/FileLinks.h), as it is by every open of this layer.
  static OutFile Create(const std::wstring& path, Sharing sharing, bool hidden = false, FailureKinds failures = {});
  // A file that must not exist yet (CREATE_NEW): one the run records as new.
  static OutFile CreateNew(const std::wstring& path, Sharing sharing);
  void Write(std::string_view bytes);
  void Flush();
  void Close();
  // Closes without a word, on the way out of a failure.
  void Abandon() noexcept { file_.Close(); }

 private:
  OutFile(FileHandle file, ErrorKind transfer) : file_(std::move(file)), transfer_(transfer) {}
  FileHandle file_;
  ErrorKind transfer_;
};

std::string ReadWholeFile(const std::wstring& path, Sharing sharing);
// Up to `count` bytes from `offset`; fewer when the file is shorter.
std::string ReadFileRange(const std::wstring& path, std::uint64_t offset, std::size_t count, Sharing sharing);

// Creates or empties the file (made new where missing, see OutFile::Create)
// and writes the bytes; a file left half written by a failure is removed again.
void WriteWholeFile(const std::wstring& path, std::string_view bytes);

// How ReplaceFileContents goes about it. By default the temporary file gets
// a free name of the layer's choosing; `temporaryPath` gives it a fixed one
// instead, which a caller can find again after the process was cut off.
// `hidden` makes the temporary file, and so the target, hidden.
struct Replacement {
  std::wstring temporaryPath;
  bool hidden = false;
};

// Writes the bytes to a temporary file beside the target, flushes it and
// moves it over the target with write-through, so the target is never left
// half written and its new name is on the disk when this returns. A target
// that is read-only, a folder or held open by another program is reported
// before anything is written; on failure the old target stays and the
// temporary file is removed.
void ReplaceFileContents(const std::wstring& path, std::string_view bytes, const Replacement& how = {});

// Creates `to`, which must not exist, and writes `prefix`, then every byte
// of `from`. `from` is opened first (others may read it meanwhile, not write
// it), so a source that cannot be opened leaves `to` untouched. Returns `to`
// still open and not yet flushed: the caller flushes it before anything says
// it is there (several files flushed one after another once all are
// written take less time than each flushed as it is written).
[[nodiscard]] OutFile WritePrefixedCopy(const std::wstring& from, const std::wstring& to, std::string_view prefix);

// Copies `from` over `to` through the program's own handles: into a new
// file beside `to`, flushed, then renamed over it, so that a link under
// `to`'s name is replaced rather than written through. Returns whether it
// succeeded; on failure `to` is as it was.
bool CopyFileReplacing(const std::wstring& from, const std::wstring& to);
// Copies `from` into `to`, which must not exist yet (CREATE_NEW), through
// the program's own handles. Throws InOutError; a half-made copy is removed.
void CopyToNewFile(const std::wstring& from, const std::wstring& to);
// Renames `from` to `to` on the same drive, replacing a file there (also a
// read-only one: the program renames only over its own files and their
// backups), and returns once the new name is on the disk. Throws InOutError.
void RenameFile(const std::wstring& from, const std::wstring& to);
// Deletes the file (not a link's target); returns whether it succeeded.
bool DeleteFileIfPresent(const std::wstring& path);
// Deletes a file the program made itself, clearing a read-only attribute
// first (a copy takes over its source's attribute). Returns whether it succeeded.
bool DeleteWorkingFile(const std::wstring& path);
// True for an existing file; a folder does not count. Never fails.
bool IsFile(const std::wstring& path);
// The size of an existing file, 0 when it cannot be learned. Never fails.
std::uint64_t FileSizeOrZero(const std::wstring& path);

// Creates the folder and each missing folder above it (the path ends in a
// backslash); an existing folder is fine.
void CreateFolders(const std::wstring& folder);

// The form of a path that the system's file calls take at any length.
std::wstring SystemPath(const std::wstring& path);

}  // namespace havenlicht::win
