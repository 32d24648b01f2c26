#include "package/PackageFiles.h"

#include "base/Error.h"
#include "package/core/SceneLayout.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

PackageDescription ReadPackageDescription(const std::wstring& path) {
  std::string bytes;
  try {
    // Others may go on writing it, as the system's profile reader allows.
    bytes = win::ReadWholeFile(path, win::Sharing::ReadWrite);
  } catch (const InOutError&) {
  }
  return ParsePackageDescription(bytes);
}

std::wstring ScenePath(const std::wstring& folder, const std::string& campaignName, int n) {
  return folder + win::Widen(SceneFileName({}, campaignName, n));
}

std::string ReadBriefingText(const std::wstring& path) {
  // No sharing: opening fails while another program has the file open.
  win::InFile file = win::InFile::Open(path, win::Sharing::None, {ErrorKind::FileNotOpened});
  return BriefingFromRegion(file.ReadRange(kBriefingOffset, kBriefingLength));
}

}  // namespace havenlicht
