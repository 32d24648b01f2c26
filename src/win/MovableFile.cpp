#include "win/MovableFile.h"

#include <aclapi.h>
#include <windows.h>

#include <algorithm>

#include "app/core/AppError.h"
#include "win/FileEvents.h"
#include "win/Text.h"

namespace havenlicht::win {

namespace {

constexpr DWORD kDiskFull = 101;
constexpr DWORD kLargestPiece = 1u << 30;

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

bool RenameOnDrive(const std::string& from, const std::string& to) {
  // Without MOVEFILE_COPY_ALLOWED a move to another drive fails instead of copying.
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

}  // namespace

std::unique_ptr<MovableFile> MovableFile::Open(const std::string& path) {
  NoteFileOperation(FileOperation::MoveFrom, path);
  // FILE_SHARE_DELETE alone: a rename needs it from every handle open on the file.
  // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return nullptr;
  // GetFileInformationByHandle would also ask for the volume's serial
  // number, which under Wine costs more than the rest of the take-over.
  FILE_STANDARD_INFO standard{};
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(file.Get(), FileStandardInfo, &standard, sizeof(standard)) ||
      !GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof(basic)))
    return nullptr;
  std::unique_ptr<MovableFile> opened(new MovableFile(std::move(file), path));
  opened->size_ = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  constexpr DWORD kNotPlain = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  opened->plain_ = (basic.FileAttributes & kNotPlain) == 0 && standard.NumberOfLinks == 1 && !standard.Directory;
  return opened;
}

bool MovableFile::MoveTo(const std::string& target) {
  NoteFileOperation(FileOperation::MoveTo, target);
  if (!RenameOnDrive(path_, target)) return false;
  path_ = target;
  return true;
}

void MovableFile::InheritFolderPermissions() {
  // An empty list of the file's own entries, open to inheritance: the file
  // then has exactly the entries its new folder passes on.
  // https://learn.microsoft.com/windows/win32/api/aclapi/nf-aclapi-setnamedsecurityinfow
  ACL empty{};
  if (!InitializeAcl(&empty, sizeof(empty), ACL_REVISION)) return;
  std::wstring path = Widen(path_);
  SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                        DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, &empty,
                        nullptr);
}

void MovableFile::Seek(std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_.Get(), position, nullptr, FILE_BEGIN)) ThrowLastError();
}

// Positioned with SetFilePointerEx rather than an OVERLAPPED offset: under
// Wine the latter costs a round trip to the server on every call.
void MovableFile::ReadAt(std::uint64_t offset, std::span<char> into) {
  Seek(offset);
  while (!into.empty()) {
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(into.size(), kLargestPiece));
    if (!ReadFile(file_.Get(), into.data(), piece, &got, nullptr)) ThrowLastError();
    if (got == 0) throw InOutError(ERROR_HANDLE_EOF);
    into = into.subspan(got);
  }
}

void MovableFile::WriteAt(std::uint64_t offset, std::span<const char> bytes) {
  Seek(offset);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestPiece));
    if (!WriteFile(file_.Get(), bytes.data(), piece, &written, nullptr)) ThrowLastError();
    if (written == 0) throw InOutError(kDiskFull);
    bytes = bytes.subspan(written);
  }
}

void MovableFile::Truncate(std::uint64_t size) {
  // Only a longer file is cut: under Wine, setting the end of a file to its
  // own length can fail on a full drive.
  LARGE_INTEGER current;
  if (!GetFileSizeEx(file_.Get(), &current)) ThrowLastError();
  if (static_cast<std::uint64_t>(current.QuadPart) <= size) return;
  Seek(size);
  if (!SetEndOfFile(file_.Get())) ThrowLastError();
}

}  // namespace havenlicht::win
