#include "win/FileLinks.h"

#include <winternl.h>

#include <cstddef>
#include <optional>

#include "base/Error.h"
#include "win/FileIo.h"
#include "win/FullPath.h"
#include "win/SystemLibrary.h"

namespace havenlicht::win {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr NTSTATUS kStatusObjectNameCollision = static_cast<NTSTATUS>(0xC0000035);

// The native calls, looked up once in ntdll, which every process has loaded.
struct NativeCalls {
  using CreateFile = NTSTATUS NTAPI(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                                    ULONG, ULONG, ULONG, PVOID, ULONG);
  using SetInformationFile = NTSTATUS NTAPI(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  using StatusToDosError = ULONG NTAPI(NTSTATUS);
  CreateFile* createFile = nullptr;
  SetInformationFile* setInformationFile = nullptr;
  StatusToDosError* statusToDosError = nullptr;
};

const NativeCalls& Native() {
  static const SystemLibrary ntdll(L"ntdll.dll");
  static const NativeCalls calls{ntdll.Find<NativeCalls::CreateFile>("NtCreateFile"),
                                 ntdll.Find<NativeCalls::SetInformationFile>("NtSetInformationFile"),
                                 ntdll.Find<NativeCalls::StatusToDosError>("RtlNtStatusToDosError")};
  return calls;
}

// The Win32 code of a native status, as CreateFileW would report it.
DWORD ErrorOf(NTSTATUS status) {
  // CreateFileW says "file exists" for a name that is taken; the plain
  // mapping says "already exists".
  if (status == kStatusObjectNameCollision) return ERROR_FILE_EXISTS;
  const NativeCalls& native = Native();
  return native.statusToDosError ? native.statusToDosError(status) : ERROR_GEN_FAILURE;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring WithoutBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

FileHandle OpenFolderByPath(const std::wstring& folder) {
  return FileHandle(CreateFileW(SystemPath(folder).c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | kOpenFlags, nullptr));
}

// The path with its short (8.3) names spelled out, in full form.
std::optional<std::wstring> LongPathName(const std::wstring& full) {
  std::wstring longPath(32768, L'\0');
  const DWORD length = GetLongPathNameW(SystemPath(full).c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
  if (length == 0 || length >= longPath.size()) return std::nullopt;
  longPath.resize(length);
  return FullPathName(longPath);
}

// Whether a folder found at `place` (its final path, or with `finalForm`
// false its path below the volume, on volume `volume`) is where its full
// path `full` says, up from its drive or share.
bool IsWhereItSays(const std::wstring& place, DWORD volume, std::wstring full, bool finalForm) {
  full = WithoutBackslash(full);
  std::wstring root(32768, L'\0');
  if (!GetVolumePathNameW(SystemPath(full + L"\\").c_str(), root.data(), static_cast<DWORD>(root.size())))
    throw InOutError(GetLastError());
  root.resize(wcslen(root.c_str()));
  const std::optional<std::wstring> plainRoot = FullPathName(root);
  if (!plainRoot || plainRoot->size() > full.size() + 1) return false;
  const std::wstring below = full.size() >= plainRoot->size() ? full.substr(plainRoot->size()) : std::wstring();
  const FileHandle rootHandle = OpenFolderByPath(*plainRoot);
  if (!rootHandle.Valid()) return false;
  if (!finalForm) {
    // The same path below the root of another drive is another folder.
    const std::optional<HandleFacts> rootFacts = FactsOf(rootHandle.Get());
    return rootFacts && rootFacts->volume == volume && SameText(place, below.empty() ? std::wstring() : L"\\" + below);
  }
  const std::optional<std::wstring> rootFinal = FinalPathOf(rootHandle.Get());
  return rootFinal && SameText(place, below.empty() ? *rootFinal : *rootFinal + L"\\" + below);
}

}  // namespace

bool IsPlainName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
  return true;
}

FileHandle OpenRelative(HANDLE folder, const std::wstring& name, const RelativeOpen& how) {
  const NativeCalls& native = Native();
  if (!IsPlainName(name) || name.size() > 32767) {
    SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  if (!native.createFile) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return {};
  }
  UNICODE_STRING objectName;
  objectName.Buffer = const_cast<wchar_t*>(name.c_str());
  objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  objectName.MaximumLength = objectName.Length;
  // A pipe server that is opened learns nothing of the user.
  SECURITY_QUALITY_OF_SERVICE quality{sizeof(quality), SecurityAnonymous, SECURITY_STATIC_TRACKING, FALSE};
  OBJECT_ATTRIBUTES attributes{};
  attributes.Length = sizeof(attributes);
  attributes.RootDirectory = folder;
  attributes.ObjectName = &objectName;
  attributes.Attributes = OBJ_CASE_INSENSITIVE;
  attributes.SecurityQualityOfService = &quality;
  IO_STATUS_BLOCK status{};
  HANDLE file = nullptr;
  const ULONG options = how.options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT |
                        (how.folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
  const NTSTATUS result = native.createFile(&file, how.access | SYNCHRONIZE, &attributes, &status, nullptr,
                                            how.attributes, how.share, how.disposition, options, nullptr, 0);
  if (result < 0) {
    SetLastError(ErrorOf(result));
    return {};
  }
  return FileHandle(file);
}

DWORD RenameRelative(HANDLE file, HANDLE folder, const std::wstring& name, bool replace) {
  const NativeCalls& native = Native();
  if (!IsPlainName(name) || name.size() > 32767) return ERROR_INVALID_NAME;
  if (!native.setInformationFile) return ERROR_PROC_NOT_FOUND;
  const std::size_t nameBytes = name.size() * sizeof(wchar_t);
  std::string buffer(offsetof(FILE_RENAME_INFORMATION, FileName) + nameBytes + sizeof(wchar_t), '\0');
  auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  rename->RootDirectory = folder;
  rename->FileNameLength = static_cast<ULONG>(nameBytes);
  name.copy(rename->FileName, name.size());
  IO_STATUS_BLOCK status{};
  // SetFileInformationByHandle(FileRenameInfo) refuses a RootDirectory
  // under Wine 8; the native call takes it on both.
  const NTSTATUS result =
      native.setInformationFile(file, &status, rename, static_cast<ULONG>(buffer.size()),
                                static_cast<FILE_INFORMATION_CLASS>(10 /* FileRenameInformation */));
  return result < 0 ? ErrorOf(result) : ERROR_SUCCESS;
}

std::optional<HandleFacts> FactsOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return HandleFacts{information.dwFileAttributes, information.dwVolumeSerialNumber, information.nNumberOfLinks,
                     (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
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
      return WithoutBackslash(path);
    }
    path.resize(length + 1);
  }
  return std::nullopt;
}

std::optional<std::wstring> PathBelowVolumeOf(HANDLE handle) {
  // Wine's final-path call fails for a path beyond the old limit of 260
  // characters, whatever the buffer; this one does not, and it shows where a
  // link leads just as the final path does.
  std::string buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t), '\0');
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size())))
    return std::nullopt;
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  return WithoutBackslash(std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
}

bool IsEntryOf(HANDLE file, const HeldFolder& folder, const std::wstring& name, Links links) {
  const std::optional<HandleFacts> facts = FactsOf(file);
  // A handle that tells nothing of itself counts as a link.
  if (!facts || (facts->attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  if (links == Links::Single && facts->links > 1) return false;
  if (facts->volume != folder.Id().volume) return false;
  // The final path where the system gives it for both; beyond Wine's limit
  // for it, the path below the volume for both (on the same volume, above).
  if (folder.FinalPath()) {
    if (const std::optional<std::wstring> filePath = FinalPathOf(file))
      return SameText(*filePath, *folder.FinalPath() + L"\\" + name);
  }
  const std::optional<std::wstring> filePath = PathBelowVolumeOf(file);
  return filePath && folder.BelowVolume() && SameText(*filePath, *folder.BelowVolume() + L"\\" + name);
}

void RefuseLink(HANDLE file, const HeldFolder& folder, const std::wstring& name, Links links) {
  if (!IsEntryOf(file, folder, name, links)) throw InOutError(kLinkRefusedCode);
}

bool LiesWhereItSays(HANDLE handle, const std::wstring& folder) {
  const std::optional<HandleFacts> facts = FactsOf(handle);
  if (!facts) return false;
  // Beyond Wine's final-path limit: the path below the volume's root.
  std::optional<std::wstring> place = FinalPathOf(handle);
  const bool finalForm = place.has_value();
  if (!finalForm) place = PathBelowVolumeOf(handle);
  const std::optional<std::wstring> full = FullPathName(folder);
  if (!place || !full) return false;
  if (IsWhereItSays(*place, facts->volume, *full, finalForm)) return true;
  // Only where the path as written differs: once more with its short (8.3)
  // names spelled out, which costs a look into every folder on the way.
  const std::optional<std::wstring> longForm = LongPathName(*full);
  return longForm && IsWhereItSays(*place, facts->volume, *longForm, finalForm);
}

}  // namespace havenlicht::win
