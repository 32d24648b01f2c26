#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/GameFiles.h"

namespace havenlicht {

inline constexpr char kCampaignMarker[] = "[KAMPAGNE]";
inline constexpr char kFollowingMarker[] = "[FIGKIND]";

// Splits plain text into lines: CR LF, a lone CR and a lone LF each end a
// line. Text after the last break is the last line; a text ending in a break
// has no empty line after it. Character 0 is an ordinary character.
std::vector<std::string> SplitLines(std::string_view text);
// Joins lines with CR LF; no break after the last line.
std::string JoinLines(const std::vector<std::string>& lines);

// Whether the registration would take a line holding this text for one of
// its markers: it contains "[KAMPAGNE]" or "[FIGKIND]", letter case as
// written. A scene name like that must never go into the table.
bool HoldsTableMarker(std::string_view text);

// Leading and trailing characters of code 32 or less removed.
std::string TrimControls(std::string_view text);

// The campaign number q for a distance t - k, as the registration computes
// it: (t - k) * 0.2 in 80-bit extended precision, rounded to a 6-byte real,
// written in general format with 15 significant digits and the given decimal
// separator. Example: 7 -> "1,39999999999964" with ','.
std::string CampaignNumberText(std::int64_t distance, char decimalSeparator);

struct Registration {
  std::string text;  // the saved text: the lines joined with CR LF
  std::int32_t campaignIndex = 0;
  bool inserted = false;  // whether the five names went in
};

// Enters a campaign's five scene names (trimmed) into the decoded table:
// inserted at F - 2 where F is the first line containing "[FIGKIND]" (F >= 2),
// then t, k and q worked out. Throws Error NotAnInteger (with the q text)
// when t - k is not a multiple of five, TextTableFull when the text would no
// longer fit the table.
Registration RegisterCampaignInText(std::string_view plainText, const std::array<std::string, kMaxScenes>& sceneNames,
                                    char decimalSeparator);

// The five lines a registration enters for these scene names: each name
// trimmed, an empty line for a scene without one.
std::array<std::string, kMaxScenes> CampaignLines(const std::array<std::string, kMaxScenes>& sceneNames);

// Whether the decoded table lists a campaign of these five lines: they
// stand one after another, in this order, between the "[KAMPAGNE]" line and
// the "[FIGKIND]" line that follows it.
bool ListsCampaign(std::string_view plainText, const std::array<std::string, kMaxScenes>& lines);

}  // namespace havenlicht
