#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/GameFiles.h"

namespace havenlicht {

// "Kartwerk.ini" holds a few short names; a larger file than this is taken
// for a damaged package and never read into memory.
inline constexpr std::size_t kMaxDescriptionFileSize = 64 * 1024;

// The values of "Kartwerk.ini", as Windows-1252 text.
struct PackageDescription {
  std::int32_t sceneCount = 0;
  std::string campaignName;
  std::string authorName;
  std::array<std::string, kMaxScenes> sceneNames;
  // The campaign name or a scene name read holds a character that
  // Windows-1252 lacks (shown as '?'): the game could not hold it.
  bool nameOutsideCodePage = false;
  // The file is larger than kMaxDescriptionFileSize: nothing of it was read.
  bool fileTooLarge = false;
};

// The description from the bytes of "Kartwerk.ini" (see
// DecodeDescriptionText for how they are read), by the profile rules of
// ProfileValue: SceneCount from [Szenes] Anzahl by ParseProfileInteger (0
// when it does not convert), CampaignName from [Kampagnenname] Name,
// AuthorName from [Verfasser] Name, and scene names 0 up to
// min(SceneCount, 5) from [Kampagne] Szene0.. ; the others stay empty.
PackageDescription ParsePackageDescription(std::string_view fileBytes);

// The profile reader's integer rule: leading blanks skipped, "0x"/"0X" (in a
// text longer than two characters) read as "$", then an optional sign and
// decimal digits, or "$" and up to 32 bits of hexadecimal digits taken as a
// 32-bit pattern; nothing may follow. Anything else gives nullopt.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// SceneCount clamped to the rows that exist: below 1 gives 0, above 5 gives 5.
int SceneRows(std::int32_t sceneCount);

}  // namespace havenlicht
