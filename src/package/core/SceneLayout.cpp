#include "package/core/SceneLayout.h"

#include <algorithm>

#include "app/core/AppError.h"

namespace havenlicht {

std::string SceneFileName(const std::string& folder, const std::string& campaignName, int n) {
  return folder + campaignName + std::to_string(n) + ".szs";
}

bool IsNamedScene(std::string_view sceneName) {
  // Trimming characters of code 32 or less leaves something exactly when
  // some character lies above 32.
  return std::any_of(sceneName.begin(), sceneName.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 32; });
}

bool IsSafeCampaignName(std::string_view campaignName) {
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  return std::none_of(campaignName.begin(), campaignName.end(), [&](char c) {
    return static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos;
  });
}

std::string BriefingFromRegion(std::string_view region) {
  region = region.substr(0, kBriefingLength);
  return std::string(region.substr(0, region.find('\0')));
}

std::string ComposeInstalledScene(std::string_view header, std::string_view packageScene,
                                  std::int32_t campaignIndex) {
  if (header.size() < kCampaignHeaderSize) {
    throw AppError(std::string("Die Beispielszene ") + kSampleSceneName + " ist k\xFCrzer als 24 Bytes");
  }
  std::string scene;
  scene.reserve(kCampaignHeaderSize + packageScene.size());
  scene.append(header.substr(0, kCampaignHeaderSize));
  // Low 8 bits of the index as a 32-bit two's-complement number: -1 gives 255.
  scene[kCampaignIndexOffset] = static_cast<char>(static_cast<std::uint32_t>(campaignIndex) & 0xFFu);
  scene.append(packageScene);
  return scene;
}

}  // namespace havenlicht
