#include "fs/Session.h"

#include <algorithm>

#include "fs/ByPath.h"
#include "fs/FileError.h"

namespace havenlicht::fs {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring WithBackslash(const std::wstring& folder) {
  return !folder.empty() && folder.back() == L'\\' ? folder : folder + L'\\';
}

bool IsMissing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

bool IsInUse(DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

// Whether another program has the file open without letting others delete
// it: what makes a move over it, or its deletion, fail with access denied
// (Windows and Wine alike) rather than with a sharing violation. Opening it
// for deletion, sharing everything, meets that program's sharing mode.
bool HeldByAnother(const Folder* folder, const std::wstring& name) {
  if (!folder || name.empty()) return false;
  FileHandle probe;
  return native::OpenRelative(folder->Handle(), name, {DELETE, kShareAll, FILE_OPEN}, probe) == ERROR_SHARING_VIOLATION;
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

Session::Session(Patience patience) : patience_(std::move(patience)) {}

const Folder& Session::Keep(Folder folder, const native::Facts& facts, DWORD volume,
                            std::optional<std::wstring> finalPath) {
  if (!(facts.attributes & FILE_ATTRIBUTE_DIRECTORY)) throw FileError(FileOp::Hold, folder.Path(), ERROR_DIRECTORY);
  folder.id_ = {volume, facts.index};
  folder.finalPath_ = std::move(finalPath);
  folders_.push_back(std::move(folder));
  return folders_.back();
}

const Folder* Session::HoldIfPresent(const std::wstring& path) {
  const std::wstring folder = WithBackslash(path);
  // A folder held before, or one directly inside it, is reached through it:
  // a link there is inside a held folder.
  for (const Folder& known : folders_) {
    if (SamePath(folder, known.Path())) return &known;
    if (folder.size() <= known.Path().size() || !PathStartsWith(folder, known.Path())) continue;
    const std::wstring rest = folder.substr(known.Path().size(), folder.size() - known.Path().size() - 1);
    if (native::IsPlainName(rest)) return known.Sub(rest);
  }
  FileHandle handle;
  if (const DWORD code = native::OpenFolderByPath(folder, Folder::kHeldAccess, Folder::kHeldSharing, handle)) {
    if (IsMissing(code)) return nullptr;
    throw FileError(FileOp::Hold, folder, code);
  }
  native::Facts facts;
  if (const DWORD code = native::QueryFacts(handle.Get(), facts)) throw FileError(FileOp::Hold, folder, code);
  // Asked once here: what is opened relative to the folder is on its
  // volume where its proof passes (Folder::Prove).
  const DWORD volume = native::VolumeSerial(handle.Get());
  std::optional<std::wstring> finalPath = native::FinalPath(handle.Get());
  return &Keep(Folder(*this, std::move(handle), folder), facts, volume, std::move(finalPath));
}

const Folder& Session::Hold(const std::wstring& path) {
  const Folder* held = HoldIfPresent(path);
  if (!held) throw FileError(FileOp::Hold, WithBackslash(path), ERROR_PATH_NOT_FOUND);
  return *held;
}

const Folder& Session::HoldMaking(const std::wstring& path) {
  if (const Folder* there = HoldIfPresent(path)) return *there;
  std::wstring root;
  std::vector<std::wstring> names;
  if (!SplitFolder(path, root, names)) throw FileError(FileOp::Hold, WithBackslash(path), ERROR_INVALID_NAME);
  // The deepest folder that is there is held as any; each below it is made
  // and held relative to the one above it.
  std::size_t there = names.size();
  const Folder* parent = nullptr;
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
  for (std::size_t i = there; i < names.size(); ++i) parent = &parent->SubMaking(names[i]);
  return *parent;
}

DWORD Session::Patiently(const std::function<DWORD()>& attempt, const std::wstring& path, unsigned& waited,
                         const Folder* folder, const std::wstring& name, const std::wstring& otherName) const {
  waited = 0;
  DWORD code = attempt();
  if (code == ERROR_SUCCESS || !patience_.wait) return code;
  unsigned pause = patience_.firstPause;
  for (;;) {
    // Access denied on a file of this session's own making: another program
    // opened it as it appeared (a scanner), not a lack of rights; on any
    // other file only when another program demonstrably holds it.
    const bool written = folder && (Wrote(*folder, name) || Wrote(*folder, otherName));
    const bool held = IsInUse(code) || (code == ERROR_ACCESS_DENIED &&
                                        (written || HeldByAnother(folder, name) || HeldByAnother(folder, otherName)));
    if (!held || waited >= patience_.total) return code;
    const unsigned now = std::max(1u, std::min(pause, patience_.total - waited));
    if (patience_.told) patience_.told({path, code, now, waited});
    patience_.wait(now);
    waited += now;
    pause = std::min(pause * 2, patience_.longestPause);
    code = attempt();
    if (code == ERROR_SUCCESS) return code;
  }
}

void Session::NoteWritten(const Folder& folder, const std::wstring& name) {
  if (!Wrote(folder, name)) written_.emplace_back(folder.Id(), name);
}

bool Session::Wrote(const Folder& folder, const std::wstring& name) const {
  if (name.empty()) return false;
  for (const auto& [where, written] : written_)
    if (where == folder.Id() && SamePath(written, name)) return true;
  return false;
}

}  // namespace havenlicht::fs
