#include "win/FileSession.h"

#include <winternl.h>

#include "base/Error.h"
#include "win/FileEvents.h"
#include "win/FileIo.h"
#include "win/FileLinks.h"

namespace havenlicht::win {

namespace {

// Others may read and write in a held folder, never delete or rename it.
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ACCESS_MASK kHeldAccess = FILE_READ_ATTRIBUTES | FILE_TRAVERSE | SYNCHRONIZE;

std::wstring WithBackslash(const std::wstring& folder) {
  return !folder.empty() && folder.back() == L'\\' ? folder : folder + L'\\';
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// The parts of a full folder path: its root ("C:\", "\\server\share\") and
// the names below it.
bool SplitFolder(const std::wstring& folder, std::wstring& root, std::vector<std::wstring>& names) {
  const std::wstring path = WithBackslash(folder);
  std::size_t start = 0;
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    start = 3;
  } else if (path.rfind(L"\\\\", 0) == 0) {
    const std::size_t share = path.find(L'\\', 2);
    const std::size_t end = share == std::wstring::npos ? share : path.find(L'\\', share + 1);
    if (end == std::wstring::npos) return false;
    start = end + 1;
  } else {
    return false;
  }
  root = path.substr(0, start);
  names.clear();
  for (std::size_t at = start; at < path.size();) {
    const std::size_t end = path.find(L'\\', at);
    names.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

}  // namespace

FileSession::FileSession(RetryPolicy retry) : retry_(std::move(retry)) {}

const HeldFolder& FileSession::Keep(HeldFolder folder) {
  const std::optional<HandleFacts> facts = FactsOf(folder.handle_.Get());
  if (!facts) throw InOutError(GetLastError());
  // Wine shows a Unix link to a folder in its attributes only where it is
  // opened by path; the place check below sees the rest.
  if (facts->attributes & FILE_ATTRIBUTE_REPARSE_POINT) throw InOutError(kLinkRefusedCode);
  folder.id_ = {facts->volume, facts->index};
  folder.finalPath_ = FinalPathOf(folder.handle_.Get());
  folder.belowVolume_ = PathBelowVolumeOf(folder.handle_.Get());
  folders_.push_back(std::move(folder));
  return folders_.back();
}

const HeldFolder* FileSession::HoldIfPresent(const std::wstring& path) {
  const std::wstring folder = WithBackslash(path);
  const DWORD attributes = GetFileAttributesW(SystemPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) throw InOutError(kLinkRefusedCode);
  // A folder directly in one held before is opened relative to it.
  for (const HeldFolder& known : folders_) {
    if (SameText(folder, known.path_)) return &known;
    if (folder.size() <= known.path_.size() || !SameText(folder.substr(0, known.path_.size()), known.path_)) continue;
    const std::wstring rest = folder.substr(known.path_.size(), folder.size() - known.path_.size() - 1);
    if (IsPlainName(rest)) return HoldInIfPresent(known, rest);
  }
  HeldFolder held;
  held.path_ = folder;
  held.handle_ = FileHandle(CreateFileW(SystemPath(folder).c_str(), kHeldAccess, kHeldSharing, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | kOpenFlags, nullptr));
  if (!held.handle_.Valid()) throw InOutError(GetLastError());
  if (!LiesWhereItSays(held.handle_.Get(), folder)) throw InOutError(kLinkRefusedCode);
  return &Keep(std::move(held));
}

const HeldFolder& FileSession::Hold(const std::wstring& path) {
  const HeldFolder* held = HoldIfPresent(path);
  if (!held) throw InOutError(ERROR_PATH_NOT_FOUND);
  return *held;
}

const HeldFolder* FileSession::HoldInIfPresent(const HeldFolder& parent, const std::wstring& name) {
  HeldFolder held;
  held.path_ = parent.Path() + name + L'\\';
  held.handle_ = OpenRelative(parent.Handle(), name, {kHeldAccess, kHeldSharing, FILE_OPEN, 0, 0, true});
  if (!held.handle_.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return nullptr;
    throw InOutError(error);
  }
  // Opened relative to its parent: it is the parent's entry unless it is a
  // link, which its place shows under Wine.
  if (!IsEntryOf(held.handle_.Get(), parent, name, Links::AnyCount)) throw InOutError(kLinkRefusedCode);
  return &Keep(std::move(held));
}

const HeldFolder& FileSession::HoldMaking(const std::wstring& path) {
  if (const HeldFolder* there = HoldIfPresent(path)) return *there;
  std::wstring root;
  std::vector<std::wstring> names;
  if (!SplitFolder(path, root, names)) throw InOutError(ERROR_INVALID_NAME);
  // The deepest folder that is there is held as any; each below it is made
  // and held relative to the one above it.
  std::size_t there = names.size();
  const HeldFolder* parent = nullptr;
  while (!parent) {
    if (there == 0) {
      parent = &Hold(root);
      break;
    }
    --there;
    std::wstring folder = root;
    for (std::size_t i = 0; i < there; ++i) folder += names[i] + L'\\';
    parent = HoldIfPresent(folder);
  }
  for (std::size_t i = there; i < names.size(); ++i) {
    NoteFileOperation(FileOperation::Write, parent->Path() + names[i]);
    HeldFolder made;
    made.path_ = parent->Path() + names[i] + L'\\';
    made.handle_ = OpenRelative(parent->Handle(), names[i],
                                {kHeldAccess, kHeldSharing, FILE_OPEN_IF, 0, FILE_ATTRIBUTE_NORMAL, true});
    if (!made.handle_.Valid()) throw InOutError(GetLastError());
    if (!IsEntryOf(made.handle_.Get(), *parent, names[i], Links::AnyCount)) throw InOutError(kLinkRefusedCode);
    parent = &Keep(std::move(made));
  }
  return *parent;
}

void FileSession::NoteWritten(const HeldFolder& folder, const std::wstring& name) {
  if (!Wrote(folder, name)) written_.emplace_back(&folder, name);
}

bool FileSession::Wrote(const HeldFolder& folder, const std::wstring& name) const {
  if (name.empty()) return false;
  for (const auto& [where, written] : written_)
    if (where->Id() == folder.Id() && SameText(written, name)) return true;
  return false;
}

}  // namespace havenlicht::win
