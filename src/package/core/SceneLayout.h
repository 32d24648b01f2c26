#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/GameFiles.h"

namespace havenlicht {

inline constexpr std::size_t kCampaignHeaderSize = 24;
inline constexpr std::size_t kCampaignIndexOffset = 20;
inline constexpr std::size_t kBriefingOffset = 1264;
inline constexpr std::size_t kBriefingLength = 2077;

// Where the installation's progress bar stands once scene n is installed; the
// main window's bar ends at the position of the last named scene.
constexpr int ProgressAfterScene(int n) { return 3000 + 1000 * n; }

// folder + campaignName + the digit n + ".szs" (base/GameFiles.h). folder
// ends in a backslash.
std::string SceneFileName(const std::string& folder, const std::string& campaignName, int n);

// A scene counts as named when its name, trimmed of characters of code 32 or
// less at both ends, is not empty.
bool IsNamedScene(std::string_view sceneName);

// Whether a campaign name can safely be part of file names in the package
// and the game's scene folder: no \ / : * ? " < > | and no control character
// (codes 0 to 31), and no scene file name that Windows takes for a device
// by the rule of base/DeviceNames.h ("COM" gives "COM1.szs", "NUL.x" gives
// "NUL.x0.szs", "CONIN$." gives "CONIN$.0.szs"). The empty name is allowed.
bool IsSafeCampaignName(std::string_view campaignName);

// The briefing text from the bytes of a scene file's briefing region (as many
// as the file holds, at most kBriefingLength): the bytes before the first zero.
std::string BriefingFromRegion(std::string_view region);

// How the text of a briefing region (as many bytes as the file holds, at
// most kBriefingLength) ends: Empty when it holds no character before a zero
// (or no byte at all), Ended by a zero byte within the region, or Unended:
// no zero byte in the region, so the text is cut where the region or the
// file ends.
enum class BriefingShape { Empty, Ended, Unended };
BriefingShape ExamineBriefingRegion(std::string_view region);

// The installed scene: the header's bytes 0..19, the low 8 bits of
// campaignIndex, the header's bytes 21..23, then every byte of the package
// scene. header must hold at least kCampaignHeaderSize bytes (only those are
// used); throws Error otherwise.
std::string ComposeInstalledScene(std::string_view header, std::string_view packageScene, std::int32_t campaignIndex);

}  // namespace havenlicht
