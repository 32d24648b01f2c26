#include "win/FileLinks.h"

#include <optional>

#include "base/Error.h"
#include "win/FileIo.h"
#include "win/FullPath.h"

namespace havenlicht::win {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle's path as the system resolves it, without the \\?\ prefix and
// a trailing backslash.
std::optional<std::wstring> FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  // A buffer too small gives the length needed: with the terminating zero
  // on Windows, without it under Wine. One more character serves both.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        path = L"\\\\" + path.substr(8);
      else if (path.rfind(L"\\\\?\\", 0) == 0)
        path = path.substr(4);
      if (!path.empty() && path.back() == L'\\') path.pop_back();
      return path;
    }
    path.resize(length + 1);
  }
  return std::nullopt;
}

// The handle's path below its volume's root, without a trailing backslash
// ("" for the root). Wine's final-path call fails for a path beyond the old
// limit of 260 characters, whatever the buffer; this one does not, and it
// shows where a link leads just as the final path does.
std::optional<std::wstring> PathBelowVolume(HANDLE handle) {
  std::string buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t), '\0');
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size())))
    return std::nullopt;
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  std::wstring path(info->FileName, info->FileNameLength / sizeof(wchar_t));
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// The attribute tag; on a file system that does not give it, the handle's
// plain attributes; a handle that gives neither counts as a link.
bool IsReparsePoint(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof(tag)))
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileInformationByHandle(handle, &information))
    return (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return true;
}

FileHandle OpenFolder(const std::wstring& folder, DWORD share) {
  return FileHandle(CreateFileW(SystemPath(folder).c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, share, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | kNoFollowFlags, nullptr));
}

}  // namespace

bool IsOwnFile(HANDLE file, const std::wstring& path) {
  if (IsReparsePoint(file)) return false;
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  const FileHandle folder = OpenFolder(path.substr(0, slash + 1), kShareAll);
  if (!folder.Valid()) return false;
  std::optional<std::wstring> filePath = FinalPath(file);
  std::optional<std::wstring> folderPath = FinalPath(folder.Get());
  if (!filePath || !folderPath) {
    filePath = PathBelowVolume(file);
    folderPath = PathBelowVolume(folder.Get());
  }
  return filePath && folderPath && SameText(*filePath, *folderPath + L"\\" + path.substr(slash + 1));
}

void RefuseLink(HANDLE file, const std::wstring& path) {
  if (!IsOwnFile(file, path)) throw InOutError(kLinkRefusedCode);
}

FileHandle OpenOwnFile(const std::wstring& systemPath, const std::wstring& path, DWORD access, DWORD share,
                       DWORD flags) {
  FileHandle file(
      CreateFileW(systemPath.c_str(), access, share, nullptr, OPEN_EXISTING, flags | kNoFollowFlags, nullptr));
  if (!file.Valid()) throw InOutError(GetLastError());
  RefuseLink(file.Get(), path);
  return file;
}

HeldFolder HeldFolder::HoldIfPresent(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(SystemPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  // Wine shows a Unix link to a folder in its attributes only.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) throw InOutError(kLinkRefusedCode);
  FileHandle handle = OpenFolder(folder, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!handle.Valid()) throw InOutError(GetLastError());
  if (IsReparsePoint(handle.Get())) throw InOutError(kLinkRefusedCode);
  // Where the folder really is must be where its path says, up from its
  // drive or share: the root's own final path may differ (a substituted or
  // mapped drive), what lies below it may not.
  std::optional<std::wstring> full = FullPathName(folder);
  if (!full) throw InOutError(kLinkRefusedCode);
  std::wstring longPath(32768, L'\0');
  const DWORD length =
      GetLongPathNameW(SystemPath(*full).c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
  if (length > 0 && length < longPath.size()) {
    longPath.resize(length);
    full = FullPathName(longPath);
  }
  if (!full) throw InOutError(kLinkRefusedCode);
  if (!full->empty() && full->back() == L'\\') full->pop_back();
  std::wstring root(32768, L'\0');
  if (!GetVolumePathNameW(SystemPath(*full + L"\\").c_str(), root.data(), static_cast<DWORD>(root.size())))
    throw InOutError(GetLastError());
  root.resize(wcslen(root.c_str()));
  const std::optional<std::wstring> plainRoot = FullPathName(root);
  if (!plainRoot || plainRoot->size() > full->size() + 1) throw InOutError(kLinkRefusedCode);
  const std::wstring below = full->size() >= plainRoot->size() ? full->substr(plainRoot->size()) : std::wstring();
  std::optional<std::wstring> folderFinal = FinalPath(handle.Get());
  std::wstring expected;
  if (folderFinal) {
    const FileHandle rootHandle = OpenFolder(*plainRoot, kShareAll);
    const std::optional<std::wstring> rootFinal = rootHandle.Valid() ? FinalPath(rootHandle.Get()) : std::nullopt;
    if (!rootFinal) throw InOutError(kLinkRefusedCode);
    expected = below.empty() ? *rootFinal : *rootFinal + L"\\" + below;
  } else {
    // Beyond Wine's final-path limit: the path below the volume's root.
    folderFinal = PathBelowVolume(handle.Get());
    expected = below.empty() ? std::wstring() : L"\\" + below;
  }
  if (!folderFinal || !SameText(*folderFinal, expected)) throw InOutError(kLinkRefusedCode);
  return HeldFolder(std::move(handle));
}

}  // namespace havenlicht::win
