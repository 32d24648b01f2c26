/*
 * Lays out a game under Program Files (x86) with its VirtualStore counterpart, and removes both
 * afterwards. ProtectedGameFolders ties the steps together: the game path is checked to be free,
 * each FolderRemovedAtExit notes what is missing above its folder, and only then are the folders
 * made and the game files written.
 */
#include "support/ProgramFilesGame.h"

#include <windows.h>

#include <stdexcept>

#include "support/Files.h"
#include "support/GameFixture.h"
#include "support/PathText.h"

namespace havenlicht::test {

namespace {

std::string Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  // For a value that does not fit, the call returns the size needed, so a length of MAX_PATH or
  // more means no usable text.
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no environment variable " + NarrowPath(name));
  return NarrowPath(std::wstring(value, length));
}

std::string WithBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

std::string ProgramFilesGameFolder() { return WithBackslash(Environment(L"ProgramFiles(x86)")) + "Anno 1602\\"; }

std::string VirtualStoreFolderOf(const std::string& folder) {
  if (folder.size() < 3 || folder[1] != ':' || folder[2] != '\\') throw std::runtime_error("no drive in " + folder);
  return WithBackslash(Environment(L"LOCALAPPDATA")) + "VirtualStore\\" + WithBackslash(folder.substr(3));
}

bool FolderExists(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolders(const std::string& folder) {
  const std::string path = WithBackslash(folder);
  // The search starts past "C:\", so the drive itself is not created; "C:\a\b\" makes "C:\a", then
  // "C:\a\b".
  for (size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!FolderExists(part) && !CreateDirectoryW(WidePath(part).c_str(), nullptr))
      throw std::runtime_error("cannot create " + part);
  }
}

bool RefusesNewFiles(const std::string& folder) {
  // Any failure counts as a refusal, a missing folder included. On success, closing the handle
  // deletes the probe.
  HANDLE probe = CreateFileW(WidePath(folder + "hl-write-probe.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return true;
  CloseHandle(probe);
  return false;
}

FolderRemovedAtExit::FolderRemovedAtExit(const std::string& folder) : folder_(WithBackslash(folder)) {
  for (size_t end = folder_.find('\\', 3); end != std::string::npos; end = folder_.find('\\', end + 1)) {
    const std::string part = folder_.substr(0, end);
    if (!FolderExists(part)) {
      // The first missing folder is enough, since removing it takes those below along: with "C:\a"
      // there, "C:\a\b\c\" keeps "C:\a\b". This must be noted before Make creates it.
      topmostMissing_ = part;
      break;
    }
  }
}

FolderRemovedAtExit::~FolderRemovedAtExit() {
  RemoveTree(folder_);
  if (!topmostMissing_.empty()) RemoveTree(topmostMissing_);
}

namespace {

std::string FreeProgramFilesGameFolder() {
  const std::string folder = ProgramFilesGameFolder();
  if (FolderExists(folder)) throw std::runtime_error(folder + " is there already (a read-only mount left behind?)");
  return folder;
}

}  // namespace

ProtectedGameFolders::ProtectedGameFolders(const std::string& standinVariant)
    : folder(FreeProgramFilesGameFolder()), game(folder), store(VirtualStoreFolderOf(folder)) {
  // If a step here throws, the members already built are destroyed and remove what was made.
  game.Make();
  WriteGameFiles(game.Path(), standinVariant);
  store.Make();
}

}  // namespace havenlicht::test
