#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "win/FileSession.h"
#include "win/Handles.h"

namespace havenlicht::win {

// The program's one file layer. A file the program reads, writes, renames or
// deletes is named by a folder its FileSession holds and a plain name, one
// path segment ("text.cod"): every open is made relative to the held
// folder's handle, never through a path, so no name can lead out of it (a
// name with a separator, "." or ".." is refused as ERROR_INVALID_NAME).
// Each opened file is checked on its own handle before anything is done
// with it: a link (a reparse point; under Wine a Unix link, which the system
// follows, seen in the handle's final path) is refused with
// kLinkRefusedCode, and so is a file with more than one hard link wherever
// it would be read as a source, written, emptied or have its attributes
// changed. Every open passes SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, so
// a named pipe put where a file is expected learns nothing of the user.
//
// Each call announces what it is about to do (win/FileEvents, with the
// folder's path and the name), follows the session's retry policy for a file
// another program holds for a moment, and throws InOutError with the
// system's error code for every failure that remains; a write that falls
// short without one carries kDiskFullCode.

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

// The largest text table the program reads whole or copies (the game's is
// 34,001 bytes): a larger "text.cod" is refused as ERROR_FILE_TOO_LARGE.
inline constexpr std::uint64_t kLargestTableFile = 1u << 20;

// A file open for reading, as a source: a file with more than one link is
// refused.
class InFile {
 public:
  static InFile Open(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                     FailureKinds failures = {});
  std::uint64_t Size();
  // Up to `count` bytes from `offset`, fewer when the file ends first.
  std::string ReadRange(std::uint64_t offset, std::size_t count);
  // Every byte from the start to the end; a file larger than `largest` is
  // not read at all (ERROR_FILE_TOO_LARGE).
  std::string ReadAll(std::uint64_t largest);
  // Fills `into` from the current position; returns how many bytes came (0 at the end).
  std::size_t ReadSome(char* into, std::size_t size);
  HANDLE Handle() const { return file_.Get(); }

 private:
  InFile(FileSession& session, FileHandle file, ErrorKind transfer)
      : session_(&session), file_(std::move(file)), transfer_(transfer) {}
  FileSession* session_;
  FileHandle file_;
  ErrorKind transfer_;
};

// A file open for writing. A read-only file is refused (access denied) also
// where the system would open it, as Wine run as root does.
class OutFile {
 public:
  // Made new where missing; an existing file is opened as it is, checked
  // (no link, a single link, the folder's own entry) and only then emptied.
  // `hidden`: made with the hidden attribute (and an existing hidden one can
  // be emptied).
  static OutFile Create(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                        bool hidden = false, FailureKinds failures = {});
  // A file that must not exist yet (FILE_CREATE); ERROR_FILE_EXISTS when it does.
  static OutFile CreateNew(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                           bool hidden = false);
  // An existing file opened to add to its end, or a new one; checked as Create.
  static OutFile OpenForAppend(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                               Sharing sharing);
  void Write(std::string_view bytes);
  void Flush();
  void Close();
  // Closes without a word, on the way out of a failure.
  void Abandon() noexcept { file_.Close(); }
  HANDLE Handle() const { return file_.Get(); }

 private:
  friend class NewFile;
  OutFile(FileSession& session, FileHandle file, ErrorKind transfer)
      : session_(&session), file_(std::move(file)), transfer_(transfer) {}
  FileSession* session_;
  FileHandle file_;
  ErrorKind transfer_;
};

std::string ReadWholeFile(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                          std::uint64_t largest);
// Up to `count` bytes from `offset`; fewer when the file is shorter.
std::string ReadFileRange(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                          std::uint64_t offset, std::size_t count, Sharing sharing);

// Creates or empties the file (see OutFile::Create) and writes the bytes; a
// file left half written by a failure is removed again.
void WriteWholeFile(FileSession& session, const HeldFolder& folder, const std::wstring& name, std::string_view bytes);

// How ReplaceFileContents goes about it. By default the temporary file gets
// a free name of the layer's choosing; `temporaryName` gives it a fixed one
// instead, which a caller can find again after the process was cut off.
// `hidden` makes the temporary file, and so the target, hidden.
struct Replacement {
  std::wstring temporaryName;
  bool hidden = false;
  // False: neither the bytes nor the rename are flushed (the program's log,
  // whose newest lines a power cut may take, is not worth a wait at start).
  bool durable = true;
};

// Writes the bytes to a new temporary file beside the target, flushes it and
// renames that same handle over the target with the rename on the disk
// before this returns, so the target is never left half written and a link
// under its name is replaced, never written through. A target that is
// read-only, a folder or held open by another program is reported before
// anything is written. A leftover under a fixed temporary name is removed
// first; one that cannot be removed fails the call before anything changed.
// On failure the old target stays and the temporary file is removed.
void ReplaceFileContents(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                         std::string_view bytes, const Replacement& how = {});

// Creates `toName`, which must not exist, and writes `prefix`, then every
// byte of the source. The source is opened first (others may read it
// meanwhile, not write it), so a source that cannot be opened leaves the
// target untouched. Returns the target still open and not yet flushed: the
// caller flushes it before anything says it is there (several files flushed
// one after another once all are written take less time than each flushed
// as it is written).
[[nodiscard]] OutFile WritePrefixedCopy(FileSession& session, const HeldFolder& from, const std::wstring& fromName,
                                        const HeldFolder& to, const std::wstring& toName, std::string_view prefix);
// Copies the source into `toName`, which must not exist yet; a half-made
// copy is removed. Throws InOutError.
void CopyToNewFile(FileSession& session, const HeldFolder& from, const std::wstring& fromName, const HeldFolder& to,
                   const std::wstring& toName);
// Copies the source over `toName` through a new temporary file beside it,
// flushed and renamed over it (ReplaceFileContents' way). A source larger
// than `largest` is not copied (ERROR_FILE_TOO_LARGE). Throws InOutError;
// on failure the target is as it was.
void CopyFileReplacing(FileSession& session, const HeldFolder& from, const std::wstring& fromName, const HeldFolder& to,
                       const std::wstring& toName, std::uint64_t largest);

// Renames `fromName` to `toName` in the folder, replacing a file there (also
// a read-only one with a single link: the program renames only over its own
// files and their backups), and returns once the new name is on the disk.
// A link under `toName` is replaced as itself. Throws InOutError.
void RenameFile(FileSession& session, const HeldFolder& folder, const std::wstring& fromName,
                const std::wstring& toName);
// Deletes the file (the name only: never a link's target); true when it is
// gone, also when it was never there. A read-only file stays.
bool DeleteFileIfPresent(FileSession& session, const HeldFolder& folder, const std::wstring& name);
// Deletes a file a run of the program made, clearing a read-only attribute
// first when the file has a single link (a copy takes over its source's
// attribute); true when it is gone, also when it was never there.
bool DeleteRunFile(FileSession& session, const HeldFolder& folder, const std::wstring& name);
// True for an existing file in the folder; a folder does not count. Never fails.
bool IsFileIn(const HeldFolder& folder, const std::wstring& name);
// The size of an existing file in the folder; nullopt when it cannot be learned.
std::optional<std::uint64_t> FileSizeIn(const HeldFolder& folder, const std::wstring& name);

// Read-only questions by path, for what the program only looks at (the
// package check, the game lookup): they change nothing.
// True for an existing file; a folder does not count. Never fails.
bool IsFile(const std::wstring& path);
// The size of an existing file, 0 when it cannot be learned. Never fails.
std::uint64_t FileSizeOrZero(const std::wstring& path);

// The form of a path that the system's file calls take at any length.
std::wstring SystemPath(const std::wstring& path);

}  // namespace havenlicht::win
