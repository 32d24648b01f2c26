#include "win/FileIo.h"

#include <windows.h>

#include <algorithm>

#include "base/Error.h"
#include "base/Paths.h"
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

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

// Clears the read-only attribute of an open file (opened with FILE_WRITE_ATTRIBUTES).
void ClearReadOnly(HANDLE file) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof(basic))) return;
  if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) return;
  basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic));
}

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

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(SystemPath(path).c_str()); }

bool HasAttribute(DWORD attributes, DWORD wanted) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & wanted) != 0;
}

bool Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
}

// Reports a target that cannot be replaced before anything is written: a
// read-only file or a folder (code 5), a file another program holds open
// (code 32). A missing target is fine: it is created.
// https://learn.microsoft.com/windows/win32/fileio/creating-and-opening-files
void CheckReplaceable(const std::wstring& path) {
  if (HasAttribute(Attributes(path), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
    throw InOutError(ERROR_ACCESS_DENIED);
  FileHandle file;
  if (TryWhileInUse(
          [&] {
            file = FileHandle(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | kNoFollowFlags, nullptr));
            return file.Valid();
          },
          path))
    return RefuseLink(file.Get(), path);
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) throw InOutError(error);
}

// OpenOwnFile, tried again while another program holds the file.
FileHandle OpenOwnFilePatiently(const std::wstring& path, DWORD access, DWORD share, DWORD flags = 0) {
  FileHandle file;
  const bool opened = TryWhileInUse(
      [&] {
        try {
          file = OpenOwnFile(SystemPath(path), path, access, share, flags);
          return true;
        } catch (const InOutError& e) {
          SetLastError(e.Code());
          return false;
        }
      },
      path);
  if (!opened) ThrowLastError();
  return file;
}

// Deletes the file through a handle of its own (never a link's target; see
// FileLinks.h), clearing a read-only attribute first when asked to.
bool DeleteThroughHandle(const std::wstring& path, bool clearReadOnly) {
  // The whole open and marking is one attempt: another program that holds
  // the file may refuse either.
  return TryWhileInUse(
      [&] {
        bool deleted = false;
        DWORD error = ERROR_SUCCESS;
        try {
          const FileHandle file =
              OpenOwnFile(SystemPath(path), path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
          if (clearReadOnly) ClearReadOnly(file.Get());
          FILE_DISPOSITION_INFO disposition{TRUE};
          deleted =
              SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
          if (!deleted) error = GetLastError();
        } catch (const InOutError& e) {
          error = e.Code();
        }
        // Set after the handle is closed, which may change the last error.
        if (!deleted) SetLastError(error);
        return deleted;
      },
      path);
}

// Deletes a file the program made itself, clearing a read-only attribute
// first (a copy takes over its source's attribute; another program may set it).
bool DeleteOwnFile(const std::wstring& path) { return DeleteThroughHandle(path, true); }

// CREATE_NEW never follows a link, not even a dangling one; the handle is
// checked all the same. Invalid with the system's error when it failed.
FileHandle CreateNewFile(const std::wstring& path, Sharing sharing, bool hidden) {
  FileHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, ShareMode(sharing), nullptr, CREATE_NEW,
                              (hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL) | kNoFollowFlags, nullptr));
  if (file.Valid() && !IsOwnFile(file.Get(), path)) {
    file.Close();
    SetLastError(kLinkRefusedCode);
  }
  return file;
}

// Every byte from the source's position on into the target, through a
// buffer of the size CopyFile itself uses.
void CopyBetween(HANDLE source, HANDLE target) {
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) ThrowLastError();
    if (got == 0) return;
    for (DWORD done = 0; done < got;) {
      DWORD written = 0;
      if (!WriteFile(target, buffer.data() + done, got - done, &written, nullptr)) ThrowLastError();
      if (written == 0) throw InOutError(kDiskFullCode);
      done += written;
    }
  }
}

// A temporary file beside `beside`: under the `given` name (made when it is
// first written), or else a new, empty file whose name no other file has.
// Removed again unless it was moved over the target.
class TemporaryFile {
 public:
  TemporaryFile(const std::wstring& beside, const std::wstring& given) {
    if (given.empty()) {
      CreateFreeName(beside);
    } else {
      path_ = given;
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!moved_) DeleteOwnFile(path_);
  }
  const std::wstring& Path() const { return path_; }
  void MarkMoved() { moved_ = true; }

 private:
  void CreateFreeName(const std::wstring& beside) {
    // GetTempFileName refuses folders longer than MAX_PATH - 14: the name is
    // chosen here, tried until one is free.
    static unsigned counter = GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt) {
      wchar_t name[32];
      swprintf(name, 32, L"hl%04X.tmp", ++counter & 0xFFFF);
      path_ = FolderOfPath(beside) + name;
      FileHandle created(CreateFileW(SystemPath(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | kNoFollowFlags, nullptr));
      if (created.Valid()) return;
      if (GetLastError() != ERROR_FILE_EXISTS) ThrowLastError();
    }
    throw InOutError(ERROR_FILE_EXISTS);
  }

  std::wstring path_;
  bool moved_ = false;
};

}  // namespace

std::wstring SystemPath(const std::wstring& path) {
  if (path.size() < kLongPath || path.rfind(L"\\\\?\\", 0) == 0) return path;
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

InFile InFile::Open(const std::wstring& path, Sharing sharing, FailureKinds failures) {
  NoteFileOperation(FileOperation::Read, path);
  FileHandle file;
  if (!TryWhileInUse(
          [&] {
            file = FileHandle(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, ShareMode(sharing), nullptr,
                                          OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | kNoFollowFlags, nullptr));
            return file.Valid();
          },
          path))
    FailWithLastError(failures.open, path);
  try {
    RefuseLink(file.Get(), path);
  } catch (const InOutError& e) {
    Fail(failures.open, path, e.Code());
  }
  return InFile(std::move(file), failures.transfer);
}

std::size_t InFile::ReadSome(char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    const auto piece = static_cast<DWORD>(std::min(size - done, kLargestPiece));
    if (!TryWhileInUse([&] { return ReadFile(file_.Get(), into + done, piece, &got, nullptr) != FALSE; }))
      FailWithLastError(transfer_);
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::string InFile::ReadRange(std::uint64_t offset, std::size_t count) {
  if (!Seek(file_.Get(), offset)) FailWithLastError(transfer_);
  std::string bytes(count, '\0');
  bytes.resize(ReadSome(bytes.data(), bytes.size()));
  return bytes;
}

std::string InFile::ReadRest() {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file_.Get(), &size)) FailWithLastError(transfer_);
  // A file that grows meanwhile is read to the size it had; one that shrinks, to its end.
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  bytes.resize(ReadSome(bytes.data(), bytes.size()));
  return bytes;
}

OutFile OutFile::Create(const std::wstring& path, Sharing sharing, bool hidden, FailureKinds failures) {
  NoteFileOperation(FileOperation::Write, path);
  if (HasAttribute(Attributes(path), FILE_ATTRIBUTE_READONLY)) Fail(failures.open, path, ERROR_ACCESS_DENIED);
  // Made new where missing; an existing file is opened as it is, checked,
  // and only then emptied, so that a link is refused before its target is
  // touched (CREATE_ALWAYS would empty the target first under Wine).
  FileHandle file = CreateNewFile(path, sharing, hidden);
  if (!file.Valid()) {
    if (GetLastError() != ERROR_FILE_EXISTS) FailWithLastError(failures.open, path);
    if (!TryWhileInUse(
            [&] {
              file = FileHandle(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, ShareMode(sharing), nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | kNoFollowFlags, nullptr));
              return file.Valid();
            },
            path))
      FailWithLastError(failures.open, path);
    if (!IsOwnFile(file.Get(), path)) Fail(failures.open, path, kLinkRefusedCode);
    if (!SetEndOfFile(file.Get())) FailWithLastError(failures.open, path);
  }
  NoteOwnFile(path);
  return OutFile(std::move(file), failures.transfer);
}

OutFile OutFile::CreateNew(const std::wstring& path, Sharing sharing) {
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file = CreateNewFile(path, sharing, false);
  if (!file.Valid()) ThrowLastError();
  return OutFile(std::move(file), ErrorKind::InOut);
}

void OutFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    if (!TryWhileInUse([&] { return WriteFile(file_.Get(), bytes.data(), piece, &written, nullptr) != FALSE; }))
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

std::string ReadWholeFile(const std::wstring& path, Sharing sharing) { return InFile::Open(path, sharing).ReadRest(); }

std::string ReadFileRange(const std::wstring& path, std::uint64_t offset, std::size_t count, Sharing sharing) {
  return InFile::Open(path, sharing).ReadRange(offset, count);
}

void WriteWholeFile(const std::wstring& path, std::string_view bytes) {
  OutFile file = OutFile::Create(path, Sharing::Read);
  try {
    file.Write(bytes);
    file.Close();
  } catch (...) {
    file.Abandon();
    DeleteOwnFile(path);
    throw;
  }
}

void ReplaceFileContents(const std::wstring& path, std::string_view bytes, const Replacement& how) {
  NoteFileOperation(FileOperation::Write, path);
  CheckReplaceable(path);
  TemporaryFile temporary(path, how.temporaryPath);
  // A leftover under the given name goes first (a link only as itself, or not
  // at all, so that the new file is refused); the file is then made new.
  if (!how.temporaryPath.empty()) DeleteOwnFile(how.temporaryPath);
  OutFile file = OutFile::Create(temporary.Path(), Sharing::Read, how.hidden);
  file.Write(bytes);
  file.Flush();
  file.Close();
  // Fails while another program holds the target without FILE_SHARE_DELETE.
  // Wine leaves the error code at 0 then; the target could not be replaced,
  // which is an access denied.
  // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
  NoteFileOperation(FileOperation::MoveTo, path);
  if (!TryWhileInUse(
          [&] {
            return MoveFileExW(SystemPath(temporary.Path()).c_str(), SystemPath(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
          },
          path, temporary.Path())) {
    const DWORD error = GetLastError();
    throw InOutError(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
  }
  temporary.MarkMoved();
  NoteOwnFile(path);
}

OutFile WritePrefixedCopy(const std::wstring& from, const std::wstring& to, std::string_view prefix) {
  InFile source = InFile::Open(from, Sharing::Read);
  OutFile target = OutFile::CreateNew(to, Sharing::Read);
  // Large pieces, the prefix at the head of the first: a few calls, each
  // writing whole pages of the file but the last.
  std::string buffer(kLargestPiece, '\0');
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
  return target;
}

bool CopyFileReplacing(const std::wstring& from, const std::wstring& to) {
  NoteFileOperation(FileOperation::Read, from);
  NoteFileOperation(FileOperation::CopyTo, to);
  try {
    CheckReplaceable(to);
    FileHandle source = OpenOwnFilePatiently(from, GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN);
    // Into a new file beside the target, flushed, then renamed over it: a
    // link under the target's name is replaced, never written through.
    TemporaryFile temporary(to, {});
    FileHandle target(CreateFileW(SystemPath(temporary.Path()).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | kNoFollowFlags, nullptr));
    if (!target.Valid()) return false;
    RefuseLink(target.Get(), temporary.Path());
    CopyBetween(source.Get(), target.Get());
    if (!FlushFileBuffers(target.Get()) || !target.Close()) return false;
    if (!TryWhileInUse(
            [&] {
              return MoveFileExW(SystemPath(temporary.Path()).c_str(), SystemPath(to).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
            },
            to, temporary.Path()))
      return false;
    temporary.MarkMoved();
    NoteOwnFile(to);
    return true;
  } catch (const InOutError&) {
    return false;
  }
}

void CopyToNewFile(const std::wstring& from, const std::wstring& to) {
  NoteFileOperation(FileOperation::Read, from);
  NoteFileOperation(FileOperation::CopyTo, to);
  FileHandle source = OpenOwnFilePatiently(from, GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN);
  FileHandle target = CreateNewFile(to, Sharing::Read, false);
  if (!target.Valid()) ThrowLastError();
  try {
    CopyBetween(source.Get(), target.Get());
    if (!target.Close()) ThrowLastError();
    NoteOwnFile(to);
  } catch (...) {
    // A half-made copy is not left behind, as CopyFile leaves none.
    target.Close();
    DeleteOwnFile(to);
    throw;
  }
}

void RenameFile(const std::wstring& from, const std::wstring& to) {
  NoteFileOperation(FileOperation::MoveTo, to);
  const std::wstring target = SystemPath(to);
  // The file itself, held while it is renamed: Windows renames a link as
  // itself, but Wine would move the link's target.
  const FileHandle source =
      OpenOwnFilePatiently(from, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  // A rename does not replace a read-only file; a copy of a read-only
  // sample is read-only too. A link under the target's name is replaced as
  // itself, its target's attribute left alone.
  if (HasAttribute(Attributes(to), FILE_ATTRIBUTE_READONLY)) {
    try {
      ClearReadOnly(OpenOwnFile(target, to, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)
                        .Get());
    } catch (const InOutError&) {
    }
  }
  // Without MOVEFILE_COPY_ALLOWED a move to another drive fails instead of copying.
  // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
  if (!TryWhileInUse(
          [&] {
            return MoveFileExW(SystemPath(from).c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
          },
          to, from))
    ThrowLastError();
  NoteOwnFile(to);
}

bool DeleteFileIfPresent(const std::wstring& path) {
  NoteFileOperation(FileOperation::Delete, path);
  return DeleteThroughHandle(path, false);
}

bool DeleteWorkingFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Delete, path);
  return DeleteOwnFile(path);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::uint64_t FileSizeOrZero(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void CreateFolders(const std::wstring& folder) {
  // Each folder below the root (C:\ or \\server\share\) in turn; those that
  // exist are passed by.
  std::size_t start = 3;
  if (folder.rfind(L"\\\\", 0) == 0) start = folder.find(L'\\', folder.find(L'\\', 2) + 1) + 1;
  if (start == 0) return;
  for (std::size_t end = folder.find(L'\\', start); end != std::wstring::npos; end = folder.find(L'\\', end + 1)) {
    const std::wstring part = folder.substr(0, end);
    if (HasAttribute(Attributes(part), FILE_ATTRIBUTE_DIRECTORY)) continue;
    NoteFileOperation(FileOperation::Write, part);
    if (!CreateDirectoryW(SystemPath(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      ThrowLastError();
  }
}

}  // namespace havenlicht::win
