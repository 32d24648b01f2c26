#include "win/FileIo.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>

#include "base/Error.h"
#include "win/FileEvents.h"
#include "win/FileLinks.h"
#include "win/FileRetry.h"

namespace havenlicht::win {

namespace {

// One call reads or writes at most this much.
constexpr std::size_t kLargestPiece = 1u << 20;
// Paths from this length on go to the system in their \\?\ form: below it,
// a folder path still leaves room for an 8.3 name (CreateDirectory's limit).
// https://learn.microsoft.com/windows/win32/fileio/maximum-file-path-limitation
constexpr std::size_t kLongPath = 248;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FILE_WRITE_THROUGH as NtCreateFile takes it: a rename through such a
// handle is on the disk when it returns, as MOVEFILE_WRITE_THROUGH makes it.
constexpr ULONG kWriteThrough = 0x00000002;

// What a file written here is opened with. The attributes are read by the
// checks on every handle; DELETE lets a file made new be renamed or removed
// through its own handle.
constexpr ACCESS_MASK kWriteAccess = FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES;
constexpr ACCESS_MASK kNewFileAccess = kWriteAccess | DELETE;

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

std::wstring PathOf(const HeldFolder& folder, const std::wstring& name) { return folder.Path() + name; }

// A failure as the caller named its kind; the system's code goes with InOut.
[[noreturn]] void Fail(ErrorKind kind, const std::wstring& path, DWORD code) {
  switch (kind) {
    case ErrorKind::InOut:
      throw InOutError(code);
    case ErrorKind::FileNotOpened:
    case ErrorKind::FileNotCreated:
      throw Error(kind, path);
    default:
      throw Error(kind);
  }
}
[[noreturn]] void FailWithLastError(ErrorKind kind, const std::wstring& path = {}) { Fail(kind, path, GetLastError()); }

DWORD ShareMode(Sharing sharing) {
  return sharing == Sharing::None ? 0 : sharing == Sharing::Read ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
}

bool IsReadOnly(HANDLE file) {
  const std::optional<HandleFacts> facts = FactsOf(file);
  return facts && (facts->attributes & FILE_ATTRIBUTE_READONLY);
}

// Opens `name` in the folder, tried again while another program holds it.
// Invalid, with the system's code as the last error, when it failed.
FileHandle OpenPatiently(const FileSession& session, const HeldFolder& folder, const std::wstring& name,
                         const RelativeOpen& how) {
  FileHandle file;
  if (!TryWhileInUse(
          session,
          [&] {
            file = OpenRelative(folder.Handle(), name, how);
            return file.Valid();
          },
          &folder, name))
    return {};
  return file;
}

// Clears the read-only attribute of an open file (opened with FILE_WRITE_ATTRIBUTES).
void ClearReadOnly(HANDLE file) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic))) return;
  if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) return;
  basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic));
}

// Marks the open file (opened with DELETE) for deletion; the name goes when
// the handle is closed.
bool MarkForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// Deletes `name` through a handle of its own, never a link's target;
// `clearReadOnly` clears the attribute first where the file has a single
// link. True when the file is gone, also when it was never there.
bool DeleteThroughHandle(const FileSession& session, const HeldFolder& folder, const std::wstring& name,
                         bool clearReadOnly) {
  // The whole open and marking is one attempt: another program that holds
  // the file may refuse either.
  bool absent = false;
  return TryWhileInUse(
             session,
             [&] {
               const ACCESS_MASK access = DELETE | FILE_READ_ATTRIBUTES | (clearReadOnly ? FILE_WRITE_ATTRIBUTES : 0);
               FileHandle file = OpenRelative(folder.Handle(), name, {access, kShareAll, FILE_OPEN});
               if (!file.Valid()) {
                 const DWORD error = GetLastError();
                 absent = error == ERROR_FILE_NOT_FOUND;
                 return absent;
               }
               if (!IsEntryOf(file.Get(), folder, name, Links::AnyCount)) {
                 file.Close();
                 SetLastError(kLinkRefusedCode);
                 return false;
               }
               if (clearReadOnly && IsEntryOf(file.Get(), folder, name, Links::Single)) ClearReadOnly(file.Get());
               const bool marked = MarkForDeletion(file.Get());
               // Set after the handle is closed, which may change the last error.
               const DWORD error = marked ? ERROR_SUCCESS : GetLastError();
               file.Close();
               SetLastError(error);
               return marked;
             },
             &folder, name) ||
         absent;
}

// Renames the open file over `toName`, tried again while the target is held,
// then makes the rename durable through the handle.
void RenameOpenFile(const FileSession& session, HANDLE file, const HeldFolder& folder, const std::wstring& fromName,
                    const std::wstring& toName) {
  if (!TryWhileInUse(
          session,
          [&] {
            const DWORD error = RenameRelative(file, folder.Handle(), toName, true);
            SetLastError(error);
            return error == ERROR_SUCCESS;
          },
          &folder, toName, fromName)) {
    const DWORD error = GetLastError();
    throw InOutError(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
  }
}

// Reports a target that cannot be replaced before anything is written: a
// read-only file or a folder (code 5), a file another program holds open
// (code 32), a link that is not the folder's own entry. A missing target is
// fine: it is created. Its name alone is replaced, so a file with other
// links elsewhere keeps them.
void CheckReplaceable(const FileSession& session, const HeldFolder& folder, const std::wstring& name) {
  const FileHandle file = OpenPatiently(session, folder, name, {kWriteAccess, FILE_SHARE_READ, FILE_OPEN});
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return;
    // A folder under the name: nothing that may be written over.
    throw InOutError(
        error == ERROR_DIRECTORY || error == 336 /* ERROR_DIRECTORY_NOT_SUPPORTED */ ? DWORD{ERROR_ACCESS_DENIED}
                                                                                     : error);
  }
  if (IsReadOnly(file.Get())) throw InOutError(ERROR_ACCESS_DENIED);
  RefuseLink(file.Get(), folder, name, Links::AnyCount);
}

}  // namespace

// Creates files that must not exist yet, for the layer itself: without an
// announcement of their own where the caller announced the operation.
class NewFile {
 public:
  // Invalid, with the system's error as the last error, when it failed.
  static OutFile Create(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                        bool hidden) {
    FileHandle file = OpenRelative(folder.Handle(), name,
                                   {kNewFileAccess, ShareMode(sharing), FILE_CREATE, 0,
                                    static_cast<DWORD>(hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL)});
    // FILE_CREATE never follows a link, not even a dangling one; the handle
    // is checked all the same.
    if (file.Valid() && !IsEntryOf(file.Get(), folder, name, Links::Single)) {
      file.Close();
      SetLastError(kLinkRefusedCode);
    }
    if (file.Valid()) session.NoteWritten(folder, name);
    return OutFile(session, std::move(file), ErrorKind::InOut);
  }
};

namespace {

// A file made new beside a target, under a fixed name or a free one of the
// layer's choosing, and kept open from its creation to its rename over the
// target: nothing can take its place meanwhile. Removed through its own
// handle unless it was renamed.
class TemporaryFile {
 public:
  // A leftover under the fixed name is removed first; one that cannot be
  // removed fails here, before anything was written.
  TemporaryFile(FileSession& session, const HeldFolder& folder, const std::wstring& fixedName, bool hidden)
      : session_(session), folder_(folder) {
    if (!fixedName.empty()) {
      if (!DeleteThroughHandle(session, folder, fixedName, true)) ThrowLastError();
      NoteFileOperation(FileOperation::Write, PathOf(folder, fixedName));
      if (!Make(fixedName, hidden)) ThrowLastError();
      return;
    }
    // GetTempFileName refuses folders longer than MAX_PATH - 14: the name is
    // chosen here, tried until one is free.
    static unsigned counter = GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
      wchar_t name[32];
      swprintf(name, 32, L"hl%04X.tmp", ++counter & 0xFFFF);
      if (Make(name, hidden)) return;
      if (GetLastError() != ERROR_FILE_EXISTS) ThrowLastError();
    }
    throw InOutError(ERROR_FILE_EXISTS);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!file_) return;
    if (!renamed_) MarkForDeletion(file_->Handle());
    file_->Abandon();
  }

  OutFile& File() { return *file_; }

  // Flushed, renamed over `target` and flushed again, so that both its bytes
  // and its new name are on the disk; then closed. Not `durable`: no flush.
  void ReplaceTarget(const std::wstring& target, bool durable) {
    if (durable) file_->Flush();
    NoteFileOperation(FileOperation::MoveTo, PathOf(folder_, target));
    RenameOpenFile(session_, file_->Handle(), folder_, name_, target);
    renamed_ = true;
    session_.NoteWritten(folder_, target);
    if (durable) file_->Flush();
    file_->Close();
  }

 private:
  // False, with the system's error as the last error, when it failed.
  bool Make(const std::wstring& name, bool hidden) {
    OutFile made = NewFile::Create(session_, folder_, name, Sharing::Read, hidden);
    if (made.Handle() == INVALID_HANDLE_VALUE) return false;
    name_ = name;
    file_.emplace(std::move(made));
    return true;
  }

  FileSession& session_;
  const HeldFolder& folder_;
  std::wstring name_;
  std::optional<OutFile> file_;
  bool renamed_ = false;
};

// Every byte of the source after `prefix` into the target: the one copy
// loop of the layer. Large pieces, the prefix at the head of the first: a
// few calls, each writing whole pages of the file but the last. The buffer
// is made once; the program copies on one thread.
void CopyBetween(InFile& source, OutFile& target, std::string_view prefix) {
  static std::string buffer(kLargestPiece, '\0');
  std::size_t filled = 0;
  if (prefix.size() < buffer.size())
    filled = prefix.copy(buffer.data(), prefix.size());
  else
    target.Write(prefix);
  for (bool more = true; more;) {
    const std::size_t wanted = buffer.size() - filled;
    const std::size_t got = source.ReadSome(buffer.data() + filled, wanted);
    more = got == wanted;
    target.Write(std::string_view(buffer.data(), filled + got));
    filled = 0;
  }
}

}  // namespace

std::wstring SystemPath(const std::wstring& path) {
  if (path.size() < kLongPath || path.rfind(L"\\\\?\\", 0) == 0) return path;
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

InFile InFile::Open(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                    FailureKinds failures) {
  const std::wstring path = PathOf(folder, name);
  NoteFileOperation(FileOperation::Read, path);
  FileHandle file =
      OpenPatiently(session, folder, name, {GENERIC_READ, ShareMode(sharing), FILE_OPEN, FILE_SEQUENTIAL_ONLY});
  if (!file.Valid()) FailWithLastError(failures.open, path);
  // A file with other links is another file's content as well: never a source.
  if (!IsEntryOf(file.Get(), folder, name, Links::Single)) Fail(failures.open, path, kLinkRefusedCode);
  return InFile(session, std::move(file), failures.transfer);
}

std::uint64_t InFile::Size() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file_.Get(), &size)) FailWithLastError(transfer_);
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t InFile::ReadSome(char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    const auto piece = static_cast<DWORD>(std::min(size - done, kLargestPiece));
    if (!TryWhileInUse(*session_, [&] { return ReadFile(file_.Get(), into + done, piece, &got, nullptr) != FALSE; }))
      FailWithLastError(transfer_);
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::string InFile::ReadRange(std::uint64_t offset, std::size_t count) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_.Get(), position, nullptr, FILE_BEGIN)) FailWithLastError(transfer_);
  std::string bytes(count, '\0');
  bytes.resize(ReadSome(bytes.data(), bytes.size()));
  return bytes;
}

std::string InFile::ReadAll(std::uint64_t largest) {
  const std::uint64_t size = Size();
  if (size > largest) Fail(transfer_, {}, ERROR_FILE_TOO_LARGE);
  // A file that grows meanwhile is read to the size it had; one that
  // shrinks, to its end.
  return ReadRange(0, static_cast<std::size_t>(size));
}

OutFile OutFile::Create(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                        bool hidden, FailureKinds failures) {
  const std::wstring path = PathOf(folder, name);
  NoteFileOperation(FileOperation::Write, path);
  // Made new where missing; an existing file is opened as it is, checked,
  // and only then emptied, so that a link is refused before its target is
  // touched.
  OutFile made = NewFile::Create(session, folder, name, sharing, hidden);
  if (made.file_.Valid()) {
    made.transfer_ = failures.transfer;
    return made;
  }
  if (GetLastError() != ERROR_FILE_EXISTS) FailWithLastError(failures.open, path);
  FileHandle file = OpenPatiently(session, folder, name, {kWriteAccess, ShareMode(sharing), FILE_OPEN});
  if (!file.Valid()) FailWithLastError(failures.open, path);
  if (IsReadOnly(file.Get())) Fail(failures.open, path, ERROR_ACCESS_DENIED);
  if (!IsEntryOf(file.Get(), folder, name, Links::Single)) Fail(failures.open, path, kLinkRefusedCode);
  if (!SetEndOfFile(file.Get())) FailWithLastError(failures.open, path);
  session.NoteWritten(folder, name);
  return OutFile(session, std::move(file), failures.transfer);
}

OutFile OutFile::CreateNew(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                           bool hidden) {
  NoteFileOperation(FileOperation::Write, PathOf(folder, name));
  OutFile made = NewFile::Create(session, folder, name, sharing, hidden);
  if (!made.file_.Valid()) ThrowLastError();
  return made;
}

OutFile OutFile::OpenForAppend(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                               Sharing sharing) {
  NoteFileOperation(FileOperation::Write, PathOf(folder, name));
  FileHandle file = OpenPatiently(
      session, folder, name, {FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareMode(sharing), FILE_OPEN_IF});
  if (!file.Valid()) ThrowLastError();
  if (IsReadOnly(file.Get())) throw InOutError(ERROR_ACCESS_DENIED);
  RefuseLink(file.Get(), folder, name, Links::Single);
  session.NoteWritten(folder, name);
  return OutFile(session, std::move(file), ErrorKind::InOut);
}

void OutFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    if (!TryWhileInUse(*session_,
                       [&] { return WriteFile(file_.Get(), bytes.data(), piece, &written, nullptr) != FALSE; }))
      FailWithLastError(transfer_);
    if (written == 0) Fail(transfer_, {}, kDiskFullCode);
    bytes.remove_prefix(written);
  }
}

void OutFile::Flush() {
  if (!FlushFileBuffers(file_.Get())) FailWithLastError(transfer_);
}

void OutFile::Close() {
  if (!file_.Close()) FailWithLastError(transfer_);
}

std::string ReadWholeFile(FileSession& session, const HeldFolder& folder, const std::wstring& name, Sharing sharing,
                          std::uint64_t largest) {
  return InFile::Open(session, folder, name, sharing).ReadAll(largest);
}

std::string ReadFileRange(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                          std::uint64_t offset, std::size_t count, Sharing sharing) {
  return InFile::Open(session, folder, name, sharing).ReadRange(offset, count);
}

void WriteWholeFile(FileSession& session, const HeldFolder& folder, const std::wstring& name, std::string_view bytes) {
  OutFile file = OutFile::Create(session, folder, name, Sharing::Read);
  try {
    file.Write(bytes);
    file.Close();
  } catch (...) {
    file.Abandon();
    DeleteThroughHandle(session, folder, name, true);
    throw;
  }
}

void ReplaceFileContents(FileSession& session, const HeldFolder& folder, const std::wstring& name,
                         std::string_view bytes, const Replacement& how) {
  NoteFileOperation(FileOperation::Write, PathOf(folder, name));
  CheckReplaceable(session, folder, name);
  TemporaryFile temporary(session, folder, how.temporaryName, how.hidden);
  temporary.File().Write(bytes);
  temporary.ReplaceTarget(name, how.durable);
}

OutFile WritePrefixedCopy(FileSession& session, const HeldFolder& from, const std::wstring& fromName,
                          const HeldFolder& to, const std::wstring& toName, std::string_view prefix) {
  InFile source = InFile::Open(session, from, fromName, Sharing::Read);
  OutFile target = OutFile::CreateNew(session, to, toName, Sharing::Read);
  try {
    CopyBetween(source, target, prefix);
  } catch (...) {
    // A half-made copy is not left behind.
    MarkForDeletion(target.Handle());
    target.Abandon();
    throw;
  }
  return target;
}

void CopyToNewFile(FileSession& session, const HeldFolder& from, const std::wstring& fromName, const HeldFolder& to,
                   const std::wstring& toName) {
  InFile source = InFile::Open(session, from, fromName, Sharing::Read);
  NoteFileOperation(FileOperation::CopyTo, PathOf(to, toName));
  OutFile target = NewFile::Create(session, to, toName, Sharing::Read, false);
  if (target.Handle() == INVALID_HANDLE_VALUE) ThrowLastError();
  try {
    CopyBetween(source, target, {});
    target.Close();
  } catch (...) {
    // A half-made copy is not left behind, as CopyFile leaves none.
    MarkForDeletion(target.Handle());
    target.Abandon();
    throw;
  }
}

void CopyFileReplacing(FileSession& session, const HeldFolder& from, const std::wstring& fromName, const HeldFolder& to,
                       const std::wstring& toName, std::uint64_t largest) {
  InFile source = InFile::Open(session, from, fromName, Sharing::Read);
  NoteFileOperation(FileOperation::CopyTo, PathOf(to, toName));
  CheckReplaceable(session, to, toName);
  if (source.Size() > largest) throw InOutError(ERROR_FILE_TOO_LARGE);
  // Into a new file beside the target, flushed, then renamed over it: a
  // link under the target's name is replaced, never written through.
  TemporaryFile temporary(session, to, {}, false);
  CopyBetween(source, temporary.File(), {});
  temporary.ReplaceTarget(toName, true);
}

void RenameFile(FileSession& session, const HeldFolder& folder, const std::wstring& fromName,
                const std::wstring& toName) {
  NoteFileOperation(FileOperation::MoveTo, PathOf(folder, toName));
  // The file itself, held while it is renamed: Windows renames a link as
  // itself, but Wine would move the link's target, which the check refuses.
  const FileHandle source =
      OpenPatiently(session, folder, fromName, {DELETE | FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, kWriteThrough});
  if (!source.Valid()) ThrowLastError();
  RefuseLink(source.Get(), folder, fromName, Links::AnyCount);
  // A rename does not replace a read-only file; a copy of a read-only
  // sample is read-only too. The attribute is cleared only on the folder's
  // entry with a single link; a link under the target's name is replaced
  // as itself, its target's attribute left alone.
  {
    const FileHandle target =
        OpenRelative(folder.Handle(), toName, {FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, FILE_OPEN});
    if (target.Valid() && IsReadOnly(target.Get()) && IsEntryOf(target.Get(), folder, toName, Links::Single))
      ClearReadOnly(target.Get());
  }
  RenameOpenFile(session, source.Get(), folder, fromName, toName);
  session.NoteWritten(folder, toName);
}

bool DeleteFileIfPresent(FileSession& session, const HeldFolder& folder, const std::wstring& name) {
  NoteFileOperation(FileOperation::Delete, PathOf(folder, name));
  return DeleteThroughHandle(session, folder, name, false);
}

bool DeleteRunFile(FileSession& session, const HeldFolder& folder, const std::wstring& name) {
  NoteFileOperation(FileOperation::Delete, PathOf(folder, name));
  return DeleteThroughHandle(session, folder, name, true);
}

bool IsFileIn(const HeldFolder& folder, const std::wstring& name) {
  return OpenRelative(folder.Handle(), name, {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN}).Valid();
}

std::optional<std::uint64_t> FileSizeIn(const HeldFolder& folder, const std::wstring& name) {
  const FileHandle file = OpenRelative(folder.Handle(), name, {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN});
  LARGE_INTEGER size{};
  if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::uint64_t FileSizeOrZero(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace havenlicht::win
