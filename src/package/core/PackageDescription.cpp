/*
 * Turns the bytes of the description file into Windows-1252 values: the text is decoded once, then
 * ProfileValue looks up each value in it. The count comes before the scene names because it
 * decides how many of them are read.
 */
#include "package/core/PackageDescription.h"

#include <string>

#include "base/Cp1252.h"
#include "base/IntegerText.h"
#include "package/core/DescriptionText.h"
#include "package/core/ProfileFile.h"

namespace havenlicht {

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
  // The "0x" prefix is rewritten before anything else, so " 0x1A" stays invalid.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // "0x1A" becomes "$1A", which gives 26.
    std::string hex = "$";
    hex += text.substr(2);
    return ParseInteger(hex);
  }
  return ParseInteger(text);
}

PackageDescription ParsePackageDescription(std::string_view fileBytes) {
  const std::u32string text = DecodeDescriptionText(fileBytes);
  PackageDescription description;
  auto name = [&](std::string_view section, std::string_view key) {
    const std::u32string value = ProfileValue(text, section, key);
    if (std::optional<std::string> bytes = ToCp1252Exactly(value)) return *bytes;
    // Set by the first name that does not convert exactly and not cleared by later ones; the name
    // is still returned, with marks.
    description.nameOutsideCodePage = true;
    return ToCp1252Marked(value);
  };
  description.sceneCount = ParseProfileInteger(ToCp1252Marked(ProfileValue(text, "Szenes", "Anzahl"))).value_or(0);
  description.campaignName = name("Kampagnenname", "Name");
  // The author is only shown, never part of the game's data or a file name.
  description.authorName = ToCp1252Marked(ProfileValue(text, "Verfasser", "Name"));
  // The stored count is not clamped: with Anzahl=7 five names are read and sceneCount stays 7.
  for (int i = 0; i < SceneRows(description.sceneCount); ++i)
    description.sceneNames[static_cast<std::size_t>(i)] = name("Kampagne", "Szene" + std::to_string(i));
  return description;
}

int SceneRows(std::int32_t sceneCount) {
  if (sceneCount < 1) return 0;
  if (sceneCount > kMaxScenes) return kMaxScenes;
  return sceneCount;
}

}  // namespace havenlicht
