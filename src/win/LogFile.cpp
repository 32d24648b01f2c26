#include "win/LogFile.h"

#include <windows.h>

#include <vector>

#include "base/Log.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/Handles.h"
#include "win/LogText.h"

namespace havenlicht::win {

namespace {

// No link followed; and the system does not let the file's owner act as
// the program's user on its behalf (a named pipe or a device in its place).
constexpr DWORD kLogOpenFlags = FILE_FLAG_OPEN_REPARSE_POINT | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;

// A plain file of one name that lies where its path says.
bool IsOwnSingleFile(HANDLE file, const std::wstring& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return false;
  if (information.nNumberOfLinks != 1) return false;
  if (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  if (GetFileType(file) != FILE_TYPE_DISK) return false;
  return IsOwnFile(file, path);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Renames the open file to `target` (a full path), replacing what has that
// name: a link there is replaced, never followed.
bool RenameOver(HANDLE file, const std::wstring& target) {
  // The rename call takes the system's own form of a full path.
  const std::wstring full = SystemPath(target);
  const std::wstring ntPath = full.rfind(L"\\\\?\\", 0) == 0 ? L"\\??\\" + full.substr(4) : L"\\??\\" + full;
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + ntPath.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(ntPath.size() * sizeof(wchar_t));
  ntPath.copy(rename->FileName, ntPath.size());
  return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

void DeleteThrough(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
}

FileHandle CreateNewLog(const std::wstring& path) {
  return FileHandle(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL | kLogOpenFlags, nullptr));
}

}  // namespace

std::string ReadEarlierLog(const std::wstring& path, std::size_t limit) {
  const FileHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | kLogOpenFlags, nullptr));
  if (!file.Valid()) return {};
  if (!IsOwnSingleFile(file.Get(), path)) {
    LogFact("earlier log not read (a link, or a file of more than one name): " + Utf8ForLog(path));
    return {};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return {};
  const std::uint64_t total = static_cast<std::uint64_t>(size.QuadPart);
  const std::uint64_t wanted = std::min<std::uint64_t>(total, limit);
  LARGE_INTEGER start;
  start.QuadPart = static_cast<LONGLONG>(total - wanted);
  if (!SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN)) return {};
  std::string bytes(static_cast<std::size_t>(wanted), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    DWORD read = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 20));
    if (!ReadFile(file.Get(), bytes.data() + have, piece, &read, nullptr) || read == 0) break;
    have += read;
  }
  bytes.resize(have);
  return bytes;
}

bool ReplaceLog(const std::wstring& path, std::string_view bytes) {
  const std::wstring temporary = path + L".new";
  FileHandle file = CreateNewLog(temporary);
  if (!file.Valid() && GetLastError() == ERROR_FILE_EXISTS) {
    // Left by a run that ended in the middle of a write: removed through a
    // handle of its own, never by name (Wine deletes a link's target then).
    const FileHandle stale(CreateFileW(SystemPath(temporary).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL | kLogOpenFlags, nullptr));
    if (!stale.Valid() || !IsOwnSingleFile(stale.Get(), temporary)) return false;
    DeleteThrough(stale.Get());
    file = CreateNewLog(temporary);
  }
  if (!file.Valid()) return false;
  // Not flushed: what a crashed program wrote is in the system's cache all
  // the same, and a flush at every write would hold up the start.
  if (!IsOwnSingleFile(file.Get(), temporary) || !WriteAll(file.Get(), bytes) || !RenameOver(file.Get(), path)) {
    DeleteThrough(file.Get());
    return false;
  }
  return true;
}

}  // namespace havenlicht::win
