#include "win/FileIo.h"

#include <windows.h>

#include <algorithm>

#include "app/core/AppError.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht::win {

namespace {

constexpr DWORD kDiskFull = 101;

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

void WriteAll(HANDLE file, const std::string& bytes) {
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
  const DWORD shareMode = sharing == Sharing::None   ? 0
                          : sharing == Sharing::Read ? FILE_SHARE_READ
                                                     : FILE_SHARE_READ | FILE_SHARE_WRITE;
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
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

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  WriteAll(file.Get(), bytes);
  if (!file.Close()) ThrowLastError();
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".hl-neu";
  try {
    FileHandle file(CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) ThrowLastError();
    WriteAll(file.Get(), bytes);
    if (!FlushFileBuffers(file.Get())) ThrowLastError();
    if (!file.Close()) ThrowLastError();
    // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
    if (!MoveFileExW(Widen(temp).c_str(), Widen(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      ThrowLastError();
  } catch (...) {
    DeleteFileW(Widen(temp).c_str());
    throw;
  }
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != FALSE;
}

void CopyFileChecked(const std::string& from, const std::string& to) {
  if (!CopyFileReplacing(from, to)) ThrowLastError();
}

bool DeleteFileIfPresent(const std::string& path) { return DeleteFileW(Widen(path).c_str()) != FALSE; }

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace havenlicht::win
