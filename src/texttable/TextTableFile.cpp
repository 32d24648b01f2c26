#include "texttable/TextTableFile.h"

#include <windows.h>

#include "app/core/AppError.h"
#include "texttable/core/TextTableCodec.h"
#include "win/FileEvents.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// "Kapazität der Diskette/Festplatte erschöpft": a write that fell short
// without the system naming a reason.
constexpr unsigned long kDiskFull = 101;

[[noreturn]] void ThrowLastError() { throw InOutError(GetLastError()); }

// Up to kTextTableLength bytes of the source, every byte as it stands (a
// byte 26 is data, not an end mark). Others may go on reading the file but
// not write it meanwhile.
std::string ReadTableSource(const std::string& path) {
  win::NoteFileOperation(win::FileOperation::Read, path);
  win::FileHandle file(CreateFileW(win::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  std::string bytes(kTextTableLength, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
      ThrowLastError();
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

// Reports a target that cannot be replaced before anything is written: a
// read-only file or a folder (code 5), a file another program holds open
// (code 32). The attribute is tested on its own because not every platform
// enforces it on open (Wine run as root opens read-only files for writing).
// A missing target is fine: it is created.
// https://learn.microsoft.com/windows/win32/fileio/creating-and-opening-files
void CheckTargetWritable(const std::wstring& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    throw InOutError(ERROR_ACCESS_DENIED);
  win::FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Valid()) return;
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) throw InOutError(error);
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return path.substr(0, slash + 1);
}

// A temporary file beside the target; removed again unless it was moved
// over the target.
class TempFile {
 public:
  TempFile(const std::wstring& folder, const std::wstring& given) {
    if (!given.empty()) {
      path_ = given;
      return;
    }
    wchar_t name[MAX_PATH];
    if (!GetTempFileNameW(folder.c_str(), L"hl", 0, name)) ThrowLastError();
    path_ = name;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!moved_) DeleteFileW(path_.c_str());
  }
  const std::wstring& Path() const { return path_; }
  void MarkMoved() { moved_ = true; }

 private:
  std::wstring path_;
  bool moved_ = false;
};

// Creates or empties the file and writes the bytes; with `flush`, they are
// on the disk before it returns. A file left half written by a failure is
// removed again.
void WriteFileContents(const std::wstring& path, const std::string& bytes, bool flush) {
  // Others may read the new file while it is written.
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowLastError();
  try {
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) ThrowLastError();
    if (written < bytes.size()) throw InOutError(kDiskFull);
    if (flush && !FlushFileBuffers(file.Get())) ThrowLastError();
    if (!file.Close()) ThrowLastError();
  } catch (...) {
    file.Close();
    DeleteFileW(path.c_str());
    throw;
  }
}

}  // namespace

void TranscodeTextTable(const std::string& sourcePath, const std::string& targetPath, TargetKind kind,
                        const std::string& temporaryPath) {
  const std::string table = TranscodeTable(ReadTableSource(sourcePath));
  const std::wstring target = win::Widen(targetPath);
  win::NoteFileOperation(win::FileOperation::Write, targetPath);
  CheckTargetWritable(target);
  if (kind == TargetKind::WorkingFile) {
    WriteFileContents(target, table, false);
    return;
  }
  TempFile temp(FolderOf(target), temporaryPath.empty() ? std::wstring() : win::Widen(temporaryPath));
  win::NoteFileOperation(win::FileOperation::Write, win::Narrow(temp.Path()));
  WriteFileContents(temp.Path(), table, true);
  // Fails while another program holds the target without FILE_SHARE_DELETE.
  // Wine leaves the error code at 0 then; the target could not be replaced,
  // which is an access denied.
  // https://learn.microsoft.com/windows/win32/api/winbase/nf-winbase-movefileexw
  win::NoteFileOperation(win::FileOperation::MoveTo, targetPath);
  if (!MoveFileExW(temp.Path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    throw InOutError(error != ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED);
  }
  temp.MarkMoved();
}

}  // namespace havenlicht
