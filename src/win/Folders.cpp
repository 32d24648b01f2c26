#include "win/Folders.h"

#include "win/FileEvents.h"
#include "win/FileIo.h"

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
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!folder.Valid() || !GetFileInformationByHandle(folder.Get(), &info)) return std::nullopt;
  return FolderIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                        info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime};
}

bool MayCreateFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.Valid() || GetLastError() != ERROR_ACCESS_DENIED;
}

bool MayWriteFile(const std::wstring& path) {
  NoteFileOperation(FileOperation::Write, path);
  FileHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() || GetLastError() != ERROR_ACCESS_DENIED;
}

}  // namespace havenlicht::win
