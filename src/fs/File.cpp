/*
 * Does the work on one open file through its handle. Reads and writes go out in pieces of at most
 * 1 MiB, each run through the session's Patiently, and move the handle's position: ReadAt seeks
 * first, ReadSome goes on from where the last call stopped. A failing system code becomes a
 * FileError with the file's path, except in Discard, which stays silent.
 */
#include "fs/File.h"

#include <algorithm>

#include "base/Error.h"
#include "fs/FileEvents.h"
#include "fs/Native.h"
#include "fs/Session.h"

namespace havenlicht::fs {

namespace {

// One call reads or writes at most this much.
constexpr std::size_t kLargestPiece = 1u << 20;

}  // namespace

void File::Fail(FileOp op, unsigned long code, unsigned waited) const { throw FileError(op, path_, code, waited); }

std::uint64_t File::Size() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_.Get(), &size)) Fail(FileOp::Read, GetLastError());
  return static_cast<std::uint64_t>(size.QuadPart);
}

// A short read does not count as the end, only one of zero bytes, so CopyBetween may take a count
// below its request as the end of the source. A request of 2.5 MiB is read as 1, 1 and 0.5 MiB.
std::size_t File::ReadSome(char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    const auto piece = static_cast<DWORD>(std::min(size - done, kLargestPiece));
    unsigned waited = 0;
    const DWORD code =
        session_->Patiently([&] { return native::Read(handle_.Get(), into + done, piece, got); }, path_, waited);
    if (code != ERROR_SUCCESS) Fail(FileOp::Read, code, waited);
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::string File::ReadAt(std::uint64_t offset, std::size_t count) {
  if (const DWORD code = native::Seek(handle_.Get(), offset)) Fail(FileOp::Read, code);
  std::string bytes(count, '\0');
  bytes.resize(ReadSome(bytes.data(), bytes.size()));
  return bytes;
}

std::string File::ReadAll(std::uint64_t largest) {
  const std::uint64_t size = Size();
  // Checked before ReadAt makes its buffer, so `largest` bounds the memory too; a file of exactly
  // that size is still read.
  if (size > largest) Fail(FileOp::Read, ERROR_FILE_TOO_LARGE);
  // A file that grows meanwhile is read to the size it had; one that
  // shrinks, to its end.
  return ReadAt(0, static_cast<std::size_t>(size));
}

void File::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    unsigned waited = 0;
    const DWORD code =
        session_->Patiently([&] { return native::Write(handle_.Get(), bytes.data(), piece, written); }, path_, waited);
    if (code != ERROR_SUCCESS) Fail(FileOp::Write, code, waited);
    // A write that falls short without a reason from the system: a full disk.
    if (written == 0) Fail(FileOp::Write, kDiskFullCode);
    // Only the bytes taken are dropped, so a partial write goes on with the rest.
    bytes.remove_prefix(written);
    written_ += written;
  }
}

void File::Flush() {
  if (const DWORD code = native::Flush(handle_.Get())) Fail(FileOp::Write, code);
}

void File::Close() {
  if (!handle_.Close()) Fail(FileOp::Write, GetLastError());
}

void File::Delete() {
  NoteFileOperation(FileOperation::Delete, path_);
  const DWORD code = native::MarkForDeletion(handle_.Get());
  // Closed before Fail can throw; the result is already kept in `code`.
  handle_.Close();
  if (code != ERROR_SUCCESS) Fail(FileOp::Remove, code);
}

void File::Discard() noexcept {
  if (handle_.Valid()) native::MarkForDeletion(handle_.Get());
  handle_.Close();
}

}  // namespace havenlicht::fs
