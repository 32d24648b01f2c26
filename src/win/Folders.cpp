#include "win/Folders.h"

#include "base/Error.h"
#include "base/Paths.h"
#include "win/FileEvents.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"
#include "win/FileSession.h"

namespace havenlicht::win {

namespace {

// Every attribute: FindFirstFileEx with "*.*" filters nothing out; the large
// fetch asks the file system for many entries per call.
HANDLE OpenListing(const std::wstring& folder, WIN32_FIND_DATAW& first) {
  NoteFileOperation(FileOperation::Read, folder);
  return FindFirstFileExW(SystemPath(folder + L"*.*").c_str(), FindExInfoBasic, &first, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

}  // namespace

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
                                FILE_FLAG_BACKUP_SEMANTICS | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!folder.Valid() || !GetFileInformationByHandle(folder.Get(), &info)) return std::nullopt;
  return FolderIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                        info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime};
}

namespace {

// Opens `path`'s name relative to its folder, held for the question only;
// false only when the system refuses the open as access denied. A folder
// that cannot be held (a link, or missing) is no question of rights: the
// work that follows refuses it on its own.
bool MayOpen(const std::wstring& path, const RelativeOpen& how) {
  const std::wstring folder = FolderOfPath(path);
  const std::wstring name = path.substr(folder.size());
  FileSession session;
  const HeldFolder* held = nullptr;
  try {
    held = session.HoldIfPresent(folder);
  } catch (const InOutError& e) {
    return e.Code() != ERROR_ACCESS_DENIED;
  }
  if (!held) return true;
  const FileHandle file = OpenRelative(held->Handle(), name, how);
  return file.Valid() || GetLastError() != ERROR_ACCESS_DENIED;
}

}  // namespace

bool MayCreateFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  // Removed by the system as soon as it is closed: nothing stays.
  return MayOpen(path, {FILE_GENERIC_WRITE | DELETE, 0, FILE_CREATE, FILE_DELETE_ON_CLOSE,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN});
}

bool MayWriteFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  // Opened relative to its folder, as itself: a link is not followed where
  // the system shows it, and nothing is written or emptied in any case.
  return MayOpen(path, {FILE_WRITE_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        FILE_OPEN});
}

}  // namespace havenlicht::win
