#include "package/PackageFiles.h"

#include "base/Error.h"
#include "base/GameFiles.h"
#include "base/Paths.h"
#include "package/core/SceneLayout.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

PackageDescription ReadDescription(win::FileSession& session, const win::HeldFolder* folder, const std::wstring& name) {
  std::string bytes;
  try {
    // Others may go on writing it, as the system's profile reader allows.
    // One byte beyond the limit tells a file that is too large, whatever it
    // grows to meanwhile, without reading the rest.
    if (folder)
      bytes = win::ReadFileRange(session, *folder, name, 0, kMaxDescriptionFileSize + 1, win::Sharing::ReadWrite);
  } catch (const InOutError&) {
  }
  if (bytes.size() > kMaxDescriptionFileSize) {
    PackageDescription tooLarge;
    tooLarge.fileTooLarge = true;
    return tooLarge;
  }
  return ParsePackageDescription(bytes);
}

}  // namespace

PackageDescription ReadPackageDescription(win::FileSession& session, const win::HeldFolder& packageFolder) {
  return ReadDescription(session, &packageFolder, win::Widen(kDescriptionFileName));
}

PackageDescription ReadPackageDescription(const std::wstring& path) {
  win::FileSession session;
  const std::wstring folder = FolderOfPath(path);
  const win::HeldFolder* held = nullptr;
  try {
    held = session.HoldIfPresent(folder);
  } catch (const InOutError&) {
  }
  return ReadDescription(session, held, path.substr(folder.size()));
}

std::string ReadDescriptionBytes(const std::wstring& packageFolder) {
  win::FileSession session;
  return win::ReadFileRange(session, session.Hold(packageFolder), win::Widen(kDescriptionFileName), 0,
                            kMaxDescriptionFileSize, win::Sharing::ReadWrite);
}

std::wstring ScenePath(const std::wstring& folder, const std::string& campaignName, int n) {
  return folder + win::Widen(SceneFileName({}, campaignName, n));
}

std::string ReadBriefingText(const std::wstring& path) { return BriefingFromRegion(ReadBriefingRegion(path)); }

std::string ReadBriefingRegion(const std::wstring& path) {
  const std::wstring folder = FolderOfPath(path);
  win::FileSession session;
  const win::HeldFolder* held = nullptr;
  try {
    held = session.HoldIfPresent(folder);
  } catch (const InOutError&) {
  }
  if (!held) throw Error(ErrorKind::FileNotOpened, path);
  // No sharing: opening fails while another program has the file open.
  win::InFile file =
      win::InFile::Open(session, *held, path.substr(folder.size()), win::Sharing::None, {ErrorKind::FileNotOpened});
  return file.ReadRange(kBriefingOffset, kBriefingLength);
}

}  // namespace havenlicht
