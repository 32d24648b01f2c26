#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace havenlicht {

inline constexpr int kMaxScenes = 5;

// The values of "Kartwerk.ini".
struct PackageDescription {
  std::int32_t sceneCount = 0;
  std::string campaignName;
  std::string authorName;
  std::array<std::string, kMaxScenes> sceneNames;
};

// The profile reader's integer rule: leading blanks skipped, "0x"/"0X" (in a
// text longer than two characters) read as "$", then an optional sign and
// decimal digits, or "$" and up to 32 bits of hexadecimal digits taken as a
// 32-bit pattern; nothing may follow. Anything else gives nullopt.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// SceneCount clamped to the rows that exist: below 1 gives 0, above 5 gives 5.
int SceneRows(std::int32_t sceneCount);

}  // namespace havenlicht
