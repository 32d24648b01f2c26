#include "fs/Native.h"

#include <winternl.h>

#include <cstddef>
#include <string_view>

#include "fs/ByPath.h"

namespace havenlicht::fs::native {

namespace {

constexpr NTSTATUS kStatusObjectNameCollision = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);
// The longest name a UNICODE_STRING holds.
constexpr std::size_t kLongestName = 32767;

CallCounts counts;

// The native calls, looked up in ntdll, which every process has loaded from
// the system folder before its first line runs: nothing is loaded here.
struct NativeCalls {
  using CreateFile = NTSTATUS NTAPI(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG,
                                    ULONG, ULONG, ULONG, PVOID, ULONG);
  using SetInformationFile = NTSTATUS NTAPI(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
  using QueryInformationFile = SetInformationFile;
  using QueryVolumeInformationFile = NTSTATUS NTAPI(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FS_INFORMATION_CLASS);
  using StatusToDosError = ULONG NTAPI(NTSTATUS);
  CreateFile* createFile = nullptr;
  SetInformationFile* setInformationFile = nullptr;
  QueryInformationFile* queryInformationFile = nullptr;
  QueryVolumeInformationFile* queryVolumeInformationFile = nullptr;
  StatusToDosError* statusToDosError = nullptr;
};

template <typename Call>
Call* Find(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Call*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

const NativeCalls& Calls() {
  static const NativeCalls calls = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return NativeCalls{Find<NativeCalls::CreateFile>(ntdll, "NtCreateFile"),
                       Find<NativeCalls::SetInformationFile>(ntdll, "NtSetInformationFile"),
                       Find<NativeCalls::QueryInformationFile>(ntdll, "NtQueryInformationFile"),
                       Find<NativeCalls::QueryVolumeInformationFile>(ntdll, "NtQueryVolumeInformationFile"),
                       Find<NativeCalls::StatusToDosError>(ntdll, "RtlNtStatusToDosError")};
  }();
  return calls;
}

// The Win32 code of a native status, as CreateFileW would report it.
DWORD ErrorOf(NTSTATUS status) {
  // CreateFileW says "file exists" for a name that is taken; the plain
  // mapping says "already exists".
  if (status == kStatusObjectNameCollision) return ERROR_FILE_EXISTS;
  const NativeCalls& calls = Calls();
  return calls.statusToDosError ? calls.statusToDosError(status) : ERROR_GEN_FAILURE;
}

DWORD LastErrorOr(BOOL ok) { return ok ? ERROR_SUCCESS : GetLastError(); }

// One NtQueryInformationFile of a fixed-size answer.
template <typename Answer>
DWORD QueryFile(HANDLE handle, FILE_INFORMATION_CLASS kind, Answer& answer) {
  const NativeCalls& calls = Calls();
  if (!calls.queryInformationFile) return ERROR_PROC_NOT_FOUND;
  IO_STATUS_BLOCK status{};
  const NTSTATUS result = calls.queryInformationFile(handle, &status, &answer, sizeof(answer), kind);
  return result < 0 ? ErrorOf(result) : ERROR_SUCCESS;
}

std::wstring WithoutBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

}  // namespace

bool IsPlainName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L".." || name.size() > kLongestName) return false;
  for (wchar_t c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
  return true;
}

DWORD OpenRelative(HANDLE folder, const std::wstring& name, const OpenHow& how, FileHandle& opened) {
  opened.Close();
  if (!IsPlainName(name)) return ERROR_INVALID_NAME;
  const NativeCalls& calls = Calls();
  if (!calls.createFile) return ERROR_PROC_NOT_FOUND;
  ++counts.opens;
  UNICODE_STRING objectName;
  objectName.Buffer = const_cast<wchar_t*>(name.c_str());
  objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  objectName.MaximumLength = objectName.Length;
  SECURITY_QUALITY_OF_SERVICE quality{sizeof(quality), SecurityAnonymous, SECURITY_STATIC_TRACKING, FALSE};
  OBJECT_ATTRIBUTES attributes{};
  attributes.Length = sizeof(attributes);
  attributes.RootDirectory = folder;
  attributes.ObjectName = &objectName;
  attributes.Attributes = OBJ_CASE_INSENSITIVE;
  attributes.SecurityQualityOfService = &quality;
  IO_STATUS_BLOCK status{};
  HANDLE file = nullptr;
  const ULONG options = how.options | FILE_SYNCHRONOUS_IO_NONALERT | (how.asItself ? FILE_OPEN_REPARSE_POINT : 0) |
                        (how.folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE);
  const NTSTATUS result = calls.createFile(&file, how.access | SYNCHRONIZE, &attributes, &status, nullptr,
                                           how.attributes, how.share, how.disposition, options, nullptr, 0);
  if (result < 0) return ErrorOf(result);
  opened = FileHandle(file);
  return ERROR_SUCCESS;
}

DWORD OpenFolderByPath(const std::wstring& path, ACCESS_MASK access, DWORD share, FileHandle& opened) {
  ++counts.opens;
  opened =
      FileHandle(CreateFileW(SystemPath(path).c_str(), access, share, nullptr, OPEN_EXISTING, kByPathFlags, nullptr));
  return opened.Valid() ? ERROR_SUCCESS : GetLastError();
}

DWORD RenameRelative(HANDLE file, HANDLE folder, const std::wstring& name, bool replace) {
  if (!IsPlainName(name)) return ERROR_INVALID_NAME;
  const NativeCalls& calls = Calls();
  if (!calls.setInformationFile) return ERROR_PROC_NOT_FOUND;
  ++counts.renames;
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
  const NTSTATUS result = calls.setInformationFile(file, &status, rename, static_cast<ULONG>(buffer.size()),
                                                   static_cast<FILE_INFORMATION_CLASS>(10 /* FileRenameInformation */));
  return result < 0 ? ErrorOf(result) : ERROR_SUCCESS;
}

DWORD MarkForDeletion(HANDLE file) {
  ++counts.deletions;
  FILE_DISPOSITION_INFO disposition{TRUE};
  return LastErrorOr(SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)));
}

DWORD ClearReadOnly(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  // Zero times leave the file's times as they are.
  return LastErrorOr(SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof(basic)));
}

DWORD QueryFacts(HANDLE handle, Facts& facts) {
  ++counts.handleQueries;
  // The facts GetFileInformationByHandle gives, without its query of the
  // volume and of the name, which cost Wine several server round trips.
  FILE_ATTRIBUTE_TAG_INFORMATION tag{};
  FILE_STANDARD_INFORMATION standard{};
  FILE_INTERNAL_INFORMATION internal{};
  if (const DWORD code = QueryFile(handle, FileAttributeTagInformation, tag)) return code;
  if (const DWORD code = QueryFile(handle, FileStandardInformation, standard)) return code;
  if (const DWORD code = QueryFile(handle, FileInternalInformation, internal)) return code;
  facts = {tag.FileAttributes, (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? tag.ReparseTag : 0,
           standard.NumberOfLinks, static_cast<std::uint64_t>(internal.IndexNumber.QuadPart),
           static_cast<std::uint64_t>(standard.EndOfFile.QuadPart)};
  return ERROR_SUCCESS;
}

DWORD VolumeSerial(HANDLE handle) {
  ++counts.volumeQueries;
  const NativeCalls& calls = Calls();
  if (!calls.queryVolumeInformationFile) return 0;
  // Room for a label of the longest length; one that does not fit still
  // comes with the serial number (a buffer overflow, no failure).
  std::string buffer(sizeof(FILE_FS_VOLUME_INFORMATION) + MAX_PATH * sizeof(wchar_t), '\0');
  IO_STATUS_BLOCK status{};
  const NTSTATUS result = calls.queryVolumeInformationFile(handle, &status, buffer.data(),
                                                           static_cast<ULONG>(buffer.size()), FileFsVolumeInformation);
  if (result < 0 && result != kStatusBufferOverflow) return 0;
  return reinterpret_cast<const FILE_FS_VOLUME_INFORMATION*>(buffer.data())->VolumeSerialNumber;
}

bool IsLinkTag(DWORD tag) {
  // IsReparseTagNameSurrogate: bit 29 of the tag.
  // https://learn.microsoft.com/windows/win32/fileio/reparse-point-tags
  return (tag & 0x20000000u) != 0;
}

std::optional<std::wstring> FinalPath(HANDLE handle) {
  ++counts.finalPathQueries;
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

std::optional<std::wstring> PathBelowVolume(HANDLE handle) {
  ++counts.finalPathQueries;
  // Wine's final-path call fails for a path beyond the old limit of 260
  // characters, whatever the buffer; this one does not, and it shows where a
  // link leads just as the final path does.
  std::string buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t), '\0');
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size())))
    return std::nullopt;
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
  return WithoutBackslash(std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)));
}

DWORD Read(HANDLE file, char* into, DWORD count, DWORD& got) {
  got = 0;
  return LastErrorOr(ReadFile(file, into, count, &got, nullptr));
}

DWORD Write(HANDLE file, const char* bytes, DWORD count, DWORD& written) {
  written = 0;
  return LastErrorOr(WriteFile(file, bytes, count, &written, nullptr));
}

DWORD Seek(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return LastErrorOr(SetFilePointerEx(file, position, nullptr, FILE_BEGIN));
}

DWORD Flush(HANDLE file) {
  ++counts.flushes;
  return LastErrorOr(FlushFileBuffers(file));
}

DWORD CutHere(HANDLE file) { return LastErrorOr(SetEndOfFile(file)); }

const CallCounts& Counts() { return counts; }

}  // namespace havenlicht::fs::native
