#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fs/FileError.h"
#include "fs/Handle.h"

namespace havenlicht::fs {

class Session;

// What other programs may do with a file while it is open here.
enum class Sharing { None, Read, ReadWrite };

// One open file of a held folder (fs/Folder.h), proven to be the folder's
// own entry when it was opened. Its failures throw FileError with its whole
// path; reads and writes are tried again, as the session's patience says,
// while another program locks the file for a moment.
class File {
 public:
  File(File&&) = default;
  File& operator=(File&&) = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::uint64_t Size();
  // Fills `into` from the current position; returns how many bytes came (0 at the end).
  std::size_t ReadSome(char* into, std::size_t size);
  // Up to `count` bytes from `offset`, fewer when the file ends first.
  std::string ReadAt(std::uint64_t offset, std::size_t count);
  // Every byte from the start to the end; a file larger than `largest` is
  // not read at all (ERROR_FILE_TOO_LARGE).
  std::string ReadAll(std::uint64_t largest);

  void Write(std::string_view bytes);
  // The bytes written through this handle so far.
  std::uint64_t Written() const { return written_; }
  void Flush();
  void Close();
  // Closes without a word, on the way out of a failure.
  void Abandon() noexcept { handle_.Close(); }
  // Removes the file through its own handle (opened with DELETE access) and
  // closes it, announced as a deletion (fs/FileEvents.h). Throws FileError
  // (FileOp::Remove); the handle is closed all the same.
  void Delete();
  // The same without a word: for a file this program made and does not keep
  // (a half-made copy).
  void Discard() noexcept;

  const std::wstring& Path() const { return path_; }
  HANDLE Handle() const { return handle_.Get(); }

 private:
  friend class Folder;
  File(const Session& session, FileHandle handle, std::wstring path)
      : session_(&session), handle_(std::move(handle)), path_(std::move(path)) {}
  [[noreturn]] void Fail(FileOp op, unsigned long code, unsigned waited = 0) const;

  const Session* session_;
  FileHandle handle_;
  std::wstring path_;
  std::uint64_t written_ = 0;
};

}  // namespace havenlicht::fs
