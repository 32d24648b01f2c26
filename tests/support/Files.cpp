/*
 * Gives tests their files: temporary folders, plain reads and writes, and snapshots of whole trees
 * that can be compared. TempFolder creates its folder in the constructor and removes it through
 * RemoveTree at the end. SnapshotTree gathers a tree's files through AddTree and ReadBytes, and a
 * test hands two such snapshots, taken before and after some action, to DescribeDifference.
 */
#include "support/Files.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "fs/Handle.h"
#include "support/PathText.h"
#include "win/Text.h"

namespace havenlicht::test {

TempFolder::TempFolder(const std::string& hint, const std::string& parent) {
  // Shared by all TempFolder objects of the process; atomic, so that threads draw different
  // numbers.
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::string base = parent.empty() ? NarrowPath(temp) : parent;
  if (base.empty() || base.back() != '\\') base += '\\';
  // A name already taken, perhaps by a leftover of an earlier process with the same id, only moves
  // the counter on: hl-game-812-0 is followed by hl-game-812-1. Other errors end the loop with a
  // throw.
  for (;;) {
    path_ = base + "hl-" + hint + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++) + "\\";
    if (CreateDirectoryW(WidePath(path_).c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + path_);
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::FileHandle f(
      CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.Valid()) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  // Empty content needs no write, as CREATE_ALWAYS has already left an empty file.
  if (!bytes.empty() && (!WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                         written != bytes.size()))
    throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  // Sharing everything lets a test read a file that another process still holds open for writing,
  // provided that process shares reading.
  fs::FileHandle f(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.Valid()) throw std::runtime_error("cannot open " + path);
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(f.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const std::string& path) { CreateDirectoryW(WidePath(path).c_str(), nullptr); }

void SetReadOnly(const std::string& path, bool readOnly) {
  // Replaces the whole attribute set, so a hidden or system flag is lost in both directions.
  SetFileAttributesW(WidePath(path).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// Works from the bottom up, because RemoveDirectoryW removes only empty folders. Failures are not
// reported, and a missing folder does nothing.
void RemoveTree(const std::string& path) {
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(WidePath(folder + "*").c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = NarrowPath(data.cFileName);
      if (name == "." || name == "..") continue;
      std::string full = folder + name;
      // A folder that is a reparse point, such as a junction, is not entered: only the link goes,
      // and the files in its target stay.
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTree(full);
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(WidePath(full).c_str());
      } else {
        // DeleteFileW refuses read-only files, so the attribute is cleared first.
        SetFileAttributesW(WidePath(full).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(WidePath(full).c_str());
      }
    } while (FindNextFileW(h, &data));
    // Closed before the folder is removed, since an open search can keep it in place.
    FindClose(h);
  }
  RemoveDirectoryW(WidePath(folder).c_str());
}

namespace {
// `folder` is where to look and `prefix` the same place relative to the root, both empty or ending
// in a backslash. Only files are recorded, so an empty folder leaves no trace in the snapshot.
void AddTree(const std::string& folder, const std::string& prefix, TreeSnapshot& out) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(WidePath(folder + "*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = NarrowPath(data.cFileName);
    if (name == "." || name == "..") continue;
    // The program's log, which every start writes beside it, and the new log
    // while it is written before it replaces the old (once the main window
    // is on the screen, so perhaps while a tree is taken): the log tests
    // read it.
    if (prefix.empty() && (name == "Havenlicht.log" || name == "Havenlicht.log.new")) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      AddTree(folder + name + "\\", prefix + name + "\\", out);
    } else {
      out[prefix + name] = ReadBytes(folder + name);
    }
  } while (FindNextFileW(h, &data));
  FindClose(h);
}
}  // namespace

TreeSnapshot SnapshotTree(const std::string& folder) {
  TreeSnapshot snapshot;
  std::string root = folder;
  if (!root.empty() && root.back() != '\\') root += '\\';
  AddTree(root, "", snapshot);
  return snapshot;
}

// The first pass finds removed and changed files, the second the added ones, each in path order.
// If "a" grows from 2 to 3 bytes and "b" is new, the report reads "changed: a (2 -> 3 bytes)",
// then "added: b". Bytes are compared, so a change that keeps the size is reported too.
std::string DescribeDifference(const TreeSnapshot& before, const TreeSnapshot& after) {
  std::string report;
  for (const auto& [path, bytes] : before) {
    auto it = after.find(path);
    if (it == after.end()) {
      report += "removed: " + path + "\n";
    } else if (it->second != bytes) {
      report += "changed: " + path + " (" + std::to_string(bytes.size()) + " -> " + std::to_string(it->second.size()) +
                " bytes)\n";
    }
  }
  for (const auto& [path, bytes] : after) {
    if (!before.count(path)) report += "added: " + path + "\n";
  }
  return report;
}

}  // namespace havenlicht::test
