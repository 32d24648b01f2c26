#include "package/PackageFiles.h"

#include <windows.h>

#include "base/Error.h"
#include "package/core/SceneLayout.h"
#include "win/FileEvents.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// One value of the profile file, the empty text when anything is missing.
// The 1024-byte buffer cuts a longer value to its first 1023 characters.
std::string ReadProfileText(const std::string& path, const char* section, const std::string& key) {
  char buffer[1024];
  const DWORD length = GetPrivateProfileStringA(section, key.c_str(), "", buffer, sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

}  // namespace

PackageDescription ReadPackageDescription(const std::string& path) {
  win::NoteFileOperation(win::FileOperation::Read, path);
  PackageDescription description;
  description.sceneCount = ParseProfileInteger(ReadProfileText(path, "Szenes", "Anzahl")).value_or(0);
  description.campaignName = ReadProfileText(path, "Kampagnenname", "Name");
  description.authorName = ReadProfileText(path, "Verfasser", "Name");
  for (int i = 0; i < SceneRows(description.sceneCount); ++i) {
    description.sceneNames[static_cast<std::size_t>(i)] =
        ReadProfileText(path, "Kampagne", "Szene" + std::to_string(i));
  }
  return description;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadBriefingText(const std::string& path) {
  win::NoteFileOperation(win::FileOperation::Read, path);
  // No sharing: opening fails while another program has the file open.
  win::FileHandle file(
      CreateFileW(win::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw AppError("Datei " + path + " kann nicht ge\xF6" "ffnet werden");
  LARGE_INTEGER offset{};
  offset.QuadPart = static_cast<LONGLONG>(kBriefingOffset);
  if (!SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN)) throw InOutError(GetLastError());
  // A file that ends inside the region gives the bytes that are there.
  std::string region(kBriefingLength, '\0');
  std::size_t done = 0;
  while (done < region.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), region.data() + done, static_cast<DWORD>(region.size() - done), &got, nullptr))
      throw InOutError(GetLastError());
    if (got == 0) break;
    done += got;
  }
  region.resize(done);
  return BriefingFromRegion(region);
}

}  // namespace havenlicht
