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
    // One byte beyond the limit tells a file that is too large, whatever it
    // grows to meanwhile, without reading the rest.
    bytes = win::ReadFileRange(path, 0, kMaxDescriptionFileSize + 1, win::Sharing::ReadWrite);
  } catch (const InOutError&) {
  }
  if (bytes.size() > kMaxDescriptionFileSize) {
    PackageDescription tooLarge;
    tooLarge.fileTooLarge = true;
    return tooLarge;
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
