#pragma once
#include <string>

#include "base/Error.h"

namespace havenlicht::fs {

// The system's code for a refused link, ERROR_REPARSE_POINT_ENCOUNTERED
// (which MinGW's headers lack): "I/O-Fehler 4395".
inline constexpr unsigned long kLinkRefusedCode = 4395;

// What the file layer was doing when it failed.
enum class FileOp {
  Hold,     // opening a folder to work in it
  Read,     // opening a file to read it, or reading it
  Create,   // making a file, or opening one to write it
  Write,    // writing or flushing an open file
  Replace,  // putting new contents in place of a file's
  Copy,     // copying a file
  Rename,   // giving a file another name
  Remove,   // deleting a file
};

// "reading", "renaming", ...: for the log.
const char* OperationText(FileOp op);

// The one failure of the file layer: an InOutError with the system's code,
// the whole path of the file it failed on, the operation, and how long it
// waited for a file another program held before it gave up. Thrown once, at
// the boundary of the operation that failed.
class FileError : public InOutError {
 public:
  FileError(FileOp op, std::wstring path, unsigned long code, unsigned waitedMs = 0)
      : InOutError(code, std::move(path)), op_(op), waitedMs_(waitedMs) {}

  FileOp Op() const noexcept { return op_; }
  unsigned WaitedMs() const noexcept { return waitedMs_; }

 private:
  FileOp op_;
  unsigned waitedMs_;
};

}  // namespace havenlicht::fs
