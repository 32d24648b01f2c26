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

// The path with its short (8.3) names spelled out, in full form.
std::optional<std::wstring> LongPathName(const std::wstring& full) {
  std::wstring longPath(32768, L'\0');
  const DWORD length =
      GetLongPathNameW(SystemPath(full).c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
  if (length == 0 || length >= longPath.size()) return std::nullopt;
  longPath.resize(length);
  return FullPathName(longPath);
}

// Whether a folder found at `place` (its final path, or with `finalForm`
// false its path below the volume) is where its full path `full` says, up
// from its drive or share: the root's own final path may differ (a
// substituted or mapped drive), what lies below it may not. Throws
// InOutError with the system's code when the volume cannot be told.
bool IsWhereItSays(const std::wstring& place, std::wstring full, bool finalForm) {
  if (!full.empty() && full.back() == L'\\') full.pop_back();
  std::wstring root(32768, L'\0');
  if (!GetVolumePathNameW(SystemPath(full + L"\\").c_str(), root.data(), static_cast<DWORD>(root.size())))
    throw InOutError(GetLastError());
  root.resize(wcslen(root.c_str()));
  const std::optional<std::wstring> plainRoot = FullPathName(root);
  if (!plainRoot || plainRoot->size() > full.size() + 1) return false;
  const std::wstring below = full.size() >= plainRoot->size() ? full.substr(plainRoot->size()) : std::wstring();
  if (!finalForm) return SameText(place, below.empty() ? std::wstring() : L"\\" + below);
  const FileHandle rootHandle = OpenFolder(*plainRoot, kShareAll);
  const std::optional<std::wstring> rootFinal = rootHandle.Valid() ? FinalPath(rootHandle.Get()) : std::nullopt;
  return rootFinal && SameText(place, below.empty() ? *rootFinal : *rootFinal + L"\\" + below);
}

// Whether the folder, found at `found`, is where its path `folder` says: the
// path as written first; only where that differs, once more with its short
// (8.3) names spelled out, which costs a look into every folder on the way.
bool IsWhereItSays(const FolderPathMemo::Place& found, const std::wstring& folder) {
  // Beyond Wine's final-path limit: the path below the volume's root.
  const bool finalForm = found.finalPath.has_value();
  const std::optional<std::wstring>& place = finalForm ? found.finalPath : found.belowVolume;
  const std::optional<std::wstring> full = FullPathName(folder);
  if (!place || !full) return false;
  if (IsWhereItSays(*place, *full, finalForm)) return true;
  const std::optional<std::wstring> longForm = LongPathName(*full);
  return longForm && IsWhereItSays(*place, *longForm, finalForm);
}

std::wstring WithBackslash(const std::wstring& folder) {
  return !folder.empty() && folder.back() == L'\\' ? folder : folder + L'\\';
}

FolderPathMemo* currentMemo = nullptr;

// Where the folder lies, in both forms; nullopt when it cannot be opened.
std::optional<FolderPathMemo::Place> PlaceOf(const std::wstring& folder) {
  const FileHandle handle = OpenFolder(folder, kShareAll);
  if (!handle.Valid()) return std::nullopt;
  return FolderPathMemo::Place{folder, FinalPath(handle.Get()), PathBelowVolume(handle.Get())};
}

}  // namespace

FolderPathMemo::FolderPathMemo() : outer_(currentMemo) { currentMemo = this; }

FolderPathMemo::~FolderPathMemo() { currentMemo = outer_; }

std::optional<FolderPathMemo::Place> FolderPathMemo::Remembered(const std::wstring& folder) {
  if (currentMemo)
    for (const Place& place : currentMemo->places_)
      if (place.folder == folder) return place;
  return std::nullopt;
}

void FolderPathMemo::Remember(const Place& place) {
  if (!currentMemo) return;
  for (Place& known : currentMemo->places_)
    if (known.folder == place.folder) {
      known = place;
      return;
    }
  currentMemo->places_.push_back(place);
}

std::optional<FolderPathMemo::Place> FolderPathMemo::Lookup(const std::wstring& folder) {
  if (std::optional<Place> known = Remembered(folder)) return known;
  std::optional<Place> place = PlaceOf(folder);
  // A folder that could not be opened is asked again next time.
  if (place) Remember(*place);
  return place;
}

bool IsOwnFile(HANDLE file, const std::wstring& path) {
  if (IsReparsePoint(file)) return false;
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  const std::optional<FolderPathMemo::Place> folder = FolderPathMemo::Lookup(path.substr(0, slash + 1));
  if (!folder) return false;
  const std::wstring name = path.substr(slash + 1);
  // The final path where the system gives it for both; beyond Wine's limit
  // for it, the path below the volume for both.
  if (folder->finalPath) {
    const std::optional<std::wstring> filePath = FinalPath(file);
    if (filePath) return SameText(*filePath, *folder->finalPath + L"\\" + name);
  }
  const std::optional<std::wstring> filePath = PathBelowVolume(file);
  return filePath && folder->belowVolume && SameText(*filePath, *folder->belowVolume + L"\\" + name);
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
  FolderPathMemo::Place found{WithBackslash(folder), FinalPath(handle.Get()), PathBelowVolume(handle.Get()), true};
  if (!LiesInCheckedParent(found) && !IsWhereItSays(found, folder)) throw InOutError(kLinkRefusedCode);
  FolderPathMemo::Remember(found);
  return HeldFolder(std::move(handle));
}

bool HeldFolder::LiesInCheckedParent(const FolderPathMemo::Place& found) {
  // A folder directly in one held before (the scene folder in the game
  // folder) is where its path says when it lies in that one's place.
  const std::size_t slash = found.folder.find_last_of(L'\\', found.folder.size() - 2);
  if (slash == std::wstring::npos) return false;
  const std::optional<FolderPathMemo::Place> parent = FolderPathMemo::Remembered(found.folder.substr(0, slash + 1));
  if (!parent || !parent->whereItSays) return false;
  const std::wstring name = found.folder.substr(slash + 1, found.folder.size() - slash - 2);
  if (found.finalPath && parent->finalPath) return SameText(*found.finalPath, *parent->finalPath + L"\\" + name);
  return found.belowVolume && parent->belowVolume && SameText(*found.belowVolume, *parent->belowVolume + L"\\" + name);
}

}  // namespace havenlicht::win
