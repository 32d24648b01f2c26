#include "win/FileIo.h"

#include <windows.h>

#include <algorithm>

#include "app/core/AppError.h"
#include "win/FileEvents.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht::win {

namespace {

constexpr DWORD kDiskFull = 101;

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

DWORD ShareMode(Sharing sharing) {
  return sharing == Sharing::None ? 0 : sharing == Sharing::Read ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
}

void WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) ThrowLastError();
    if (written == 0) throw InOutError(kDiskFull);
    done += written;
  }
}

}  // namespace

std::string ReadWholeFile(const std::string& path, Sharing sharing) {
  NoteFileOperation(FileOperation::Read, path);
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, ShareMode(sharing), nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) ThrowLastError();
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, chunk, &got, nullptr)) ThrowLastError();
    if (got == 0) break;  // the file shrank meanwhile
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

std::string ReadFileStart(const std::string& path, std::size_t count, Sharing sharing) {
  NoteFileOperation(FileOperation::Read, path);
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, ShareMode(sharing), nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  std::string bytes(count, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    if (!ReadFile(file.Get(), bytes.data() + done, chunk, &got, nullptr)) ThrowLastError();
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void WritePrefixedCopy(const std::string& from, const std::string& to, std::string_view prefix) {
  NoteFileOperation(FileOperation::Read, from);
  FileHandle source(CreateFileW(Widen(from).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!source.Valid()) ThrowLastError();
  NoteFileOperation(FileOperation::Write, to);
  FileHandle target(CreateFileW(Widen(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target.Valid()) ThrowLastError();
  WriteAll(target.Get(), prefix);
  // The size CopyFile itself uses: small enough to stay in the heap's reused blocks.
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) ThrowLastError();
    if (got == 0) break;
    WriteAll(target.Get(), std::string_view(buffer.data(), got));
  }
  if (!FlushFileBuffers(target.Get()) || !target.Close()) ThrowLastError();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  WriteAll(file.Get(), bytes);
  if (!file.Close()) ThrowLastError();
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
  const std::string temp = path + kReplacementSuffix;
  try {
    NoteFileOperation(FileOperation::Write, temp);
    FileHandle file(
        CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) ThrowLastError();
    WriteAll(file.Get(), bytes);
    if (!FlushFileBuffers(file.Get())) ThrowLastError();
    if (!file.Close()) ThrowLastError();
    NoteFileOperation(FileOperation::MoveTo, path);
    // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
    if (!MoveFileExW(Widen(temp).c_str(), Widen(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      ThrowLastError();
  } catch (...) {
    DeleteFileW(Widen(temp).c_str());
    throw;
  }
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  NoteFileOperation(FileOperation::Read, from);
  NoteFileOperation(FileOperation::CopyTo, to);
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != FALSE;
}

void CopyFileChecked(const std::string& from, const std::string& to) {
  if (!CopyFileReplacing(from, to)) ThrowLastError();
}

void RenameFile(const std::string& from, const std::string& to) {
  NoteFileOperation(FileOperation::MoveFrom, from);
  if (!MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastError();
}

bool DeleteFileIfPresent(const std::string& path) {
  NoteFileOperation(FileOperation::Delete, path);
  return DeleteFileW(Widen(path).c_str()) != FALSE;
}

bool DeleteWorkingFile(const std::string& path) {
  NoteFileOperation(FileOperation::Delete, path);
  const std::wstring widePath = Widen(path);
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(widePath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileW(widePath.c_str()) != FALSE;
}

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace havenlicht::win
