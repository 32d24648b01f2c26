#include "package/PackageFiles.h"

#include "base/Error.h"
#include "base/GameFiles.h"
#include "base/Paths.h"
#include "fs/Session.h"
#include "package/core/SceneLayout.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

PackageDescription ReadDescription(const fs::Folder* folder, const std::wstring& name) {
  std::string bytes;
  try {
    // Others may go on writing it, as the system's profile reader allows.
    // One byte beyond the limit tells a file that is too large, whatever it
    // grows to meanwhile, without reading the rest.
    if (folder) bytes = folder->OpenRead(name, fs::Sharing::ReadWrite).ReadAt(0, kMaxDescriptionFileSize + 1);
  } catch (const fs::FileError&) {
  }
  if (bytes.size() > kMaxDescriptionFileSize) {
    PackageDescription tooLarge;
    tooLarge.fileTooLarge = true;
    return tooLarge;
  }
  return ParsePackageDescription(bytes);
}

}  // namespace

PackageDescription ReadPackageDescription(const fs::Folder& packageFolder) {
  return ReadDescription(&packageFolder, win::Widen(kDescriptionFileName));
}

PackageDescription ReadPackageDescription(const std::wstring& path) {
  fs::Session session;
  const std::wstring folder = FolderOfPath(path);
  const fs::Folder* held = nullptr;
  try {
    held = session.HoldIfPresent(folder);
  } catch (const fs::FileError&) {
  }
  return ReadDescription(held, path.substr(folder.size()));
}

std::string ReadDescriptionBytes(const std::wstring& packageFolder) {
  fs::Session session;
  return session.Hold(packageFolder)
      .OpenRead(win::Widen(kDescriptionFileName), fs::Sharing::ReadWrite)
      .ReadAt(0, kMaxDescriptionFileSize);
}

std::wstring ScenePath(const std::wstring& folder, const std::string& campaignName, int n) {
  return folder + win::Widen(SceneFileName({}, campaignName, n));
}

std::string ReadBriefingText(const std::wstring& path) { return BriefingFromRegion(ReadBriefingRegion(path)); }

std::string ReadBriefingRegion(const std::wstring& path) {
  const std::wstring folder = FolderOfPath(path);
  fs::Session session;
  const fs::Folder* held = nullptr;
  try {
    held = session.HoldIfPresent(folder);
  } catch (const fs::FileError&) {
  }
  if (!held) throw Error(ErrorKind::FileNotOpened, ERROR_PATH_NOT_FOUND, path);
  // No sharing: opening fails while another program has the file open.
  fs::File file = [&] {
    try {
      return held->OpenRead(path.substr(folder.size()), fs::Sharing::None);
    } catch (const fs::FileError& e) {
      throw Error(ErrorKind::FileNotOpened, e.Code(), path);
    }
  }();
  return file.ReadAt(kBriefingOffset, kBriefingLength);
}

}  // namespace havenlicht
