/*
 * Holds the rules for scene files: their names, the briefing inside them, and how a package's
 * scene becomes an installed one with a campaign header in front. The functions share no state.
 */
#include "package/core/SceneLayout.h"

#include <algorithm>

#include "base/DeviceNames.h"
#include "base/Error.h"
#include "package/core/PackageDescription.h"

namespace havenlicht {

std::string SceneFileName(const std::string& folder, const std::string& campaignName, int n) {
  return folder + campaignName + SceneDigit(n) + kSceneExtension;
}

bool IsNamedScene(std::string_view sceneName) {
  // Trimming characters of code 32 or less leaves something exactly when
  // some character lies above 32.
  return std::any_of(sceneName.begin(), sceneName.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

bool IsSafeCampaignName(std::string_view campaignName) {
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  // Without the cast, letters above 127 would be negative where char is signed and count as
  // control characters.
  const bool plainCharacters = std::none_of(campaignName.begin(), campaignName.end(), [&](char c) {
    return static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos;
  });
  if (!plainCharacters) return false;
  // "NUL.x0.szs" and "COM1.szs" open no file.
  for (int n = 0; n < kMaxScenes; ++n) {
    // The whole file name is tested because the digit can complete a device name: "COM" passes the
    // characters above and fails at n = 1.
    if (IsDeviceFileName(SceneFileName({}, std::string(campaignName), n))) return false;
  }
  return true;
}

std::string BriefingFromRegion(std::string_view region) {
  // Cut first, so that a zero byte past the briefing's place does not count as its end. Without a
  // zero the whole place is the briefing.
  region = region.substr(0, kBriefingLength);
  return std::string(region.substr(0, region.find('\0')));
}

BriefingShape ExamineBriefingRegion(std::string_view region) {
  region = region.substr(0, kBriefingLength);
  const std::size_t zero = region.find('\0');
  if (zero == 0 || region.empty()) return BriefingShape::Empty;
  return zero == std::string_view::npos ? BriefingShape::Unended : BriefingShape::Ended;
}

std::string ComposeInstalledScene(std::string_view header, std::string_view packageScene, std::int32_t campaignIndex) {
  if (header.size() < kCampaignHeaderSize) {
    throw Error(ErrorKind::SampleTooShort);
  }
  std::string scene;
  scene.reserve(kCampaignHeaderSize + packageScene.size());
  // A longer header is allowed and its rest dropped; the package's scene follows unchanged.
  scene.append(header.substr(0, kCampaignHeaderSize));
  // Low 8 bits of the index as a 32-bit two's-complement number: -1 gives 255.
  scene[kCampaignIndexOffset] = static_cast<char>(static_cast<std::uint32_t>(campaignIndex) & 0xFFu);
  scene.append(packageScene);
  return scene;
}

}  // namespace havenlicht
