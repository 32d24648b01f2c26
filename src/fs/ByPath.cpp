#include "fs/ByPath.h"

#include "fs/FileEvents.h"
#include "fs/Folder.h"
#include "fs/Native.h"
#include "fs/Session.h"

namespace havenlicht::fs {

namespace {

// Paths from this length on go to the system in their \\?\ form: below it,
// a folder path still leaves room for an 8.3 name (CreateDirectory's limit).
// https://learn.microsoft.com/windows/win32/fileio/maximum-file-path-limitation
constexpr std::size_t kLongPath = 248;
// Up to the system's longest path; a longer one is no path of the program's.
constexpr DWORD kLongestPath = 32767;

// Every attribute: FindFirstFileEx with "*.*" filters nothing out; the large
// fetch asks the file system for many entries per call.
HANDLE OpenListing(const std::wstring& folder, WIN32_FIND_DATAW& first) {
  NoteFileOperation(FileOperation::Read, folder);
  return FindFirstFileExW(SystemPath(folder + L"*.*").c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

// Splits `path` into its folder (held for the question only) and its name;
// false only when the system refuses the open as access denied. A folder
// that cannot be held is no question of rights: the work that follows
// meets it on its own.
template <typename Question>
bool MayInFolderOf(const std::wstring& path, Question question) {
  const std::size_t cut = path.find_last_of(L"\\/") + 1;
  Session session;
  const Folder* folder = nullptr;
  try {
    folder = session.HoldIfPresent(path.substr(0, cut));
  } catch (const FileError& e) {
    return e.Code() != ERROR_ACCESS_DENIED;
  }
  return !folder || question(*folder, path.substr(cut));
}

}  // namespace

std::wstring SystemPath(const std::wstring& path) {
  if (path.size() < kLongPath || path.rfind(L"\\\\?\\", 0) == 0) return path;
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

std::optional<std::wstring> FullPathName(const std::wstring& path) {
  std::wstring plain = path;
  if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0)
    plain = L"\\\\" + plain.substr(8);
  else if (plain.rfind(L"\\\\?\\", 0) == 0)
    plain = plain.substr(4);
  if (plain.empty()) return std::nullopt;
  // Most paths fit in MAX_PATH; a longer one is asked for again with the
  // room the system said it needs.
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length > kLongestPath + 1) return std::nullopt;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    // Too small: `length` is the size needed, its terminating null included.
    full.resize(length);
  }
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool PathStartsWith(std::wstring_view path, std::wstring_view prefix) {
  return path.size() >= prefix.size() && SamePath(path.substr(0, prefix.size()), prefix);
}

bool IsFileAt(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::uint64_t FileSizeAt(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FolderEntries::FolderEntries(const std::wstring& folder) : find_(OpenListing(folder, entry_)) {}

bool FolderEntries::Next() {
  if (!find_.Valid()) return false;
  if (!started_) {
    started_ = true;
    return true;
  }
  return FindNextFileW(find_.Get(), &entry_) != FALSE;
}

std::optional<FolderIdentity> IdentifyFolder(const std::wstring& path) {
  // Opening a folder needs FILE_FLAG_BACKUP_SEMANTICS; reading its identity
  // needs no more than FILE_READ_ATTRIBUTES.
  // https://learn.microsoft.com/windows/win32/api/fileapi/nf-fileapi-getfileinformationbyhandle
  FileHandle folder(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                native::kByPathFlags, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!folder.Valid() || !GetFileInformationByHandle(folder.Get(), &info)) return std::nullopt;
  return FolderIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                        info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime};
}

bool MayCreateFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  return MayInFolderOf(path, [](const Folder& folder, const std::wstring& name) { return folder.MayCreate(name); });
}

bool MayWriteFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  return MayInFolderOf(path, [](const Folder& folder, const std::wstring& name) { return folder.MayWrite(name); });
}

}  // namespace havenlicht::fs
