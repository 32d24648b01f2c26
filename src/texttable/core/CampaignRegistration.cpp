/*
 * Enters five scene names into the decoded table and derives the campaign's index from where the
 * section markers then stand. RegisterCampaignInText splits the text into lines, inserts the
 * block, measures the distance between the markers, turns it into a number and joins the lines
 * again. ListsCampaign uses the same splitting and marker search to find such a block in a table.
 * No state is kept between calls.
 */
#include "texttable/core/CampaignRegistration.h"

#include <optional>

#include "base/Error.h"
#include "base/IntegerText.h"
#include "texttable/core/TextTableCodec.h"

namespace havenlicht {

namespace {

std::optional<std::size_t> FindMarker(const std::vector<std::string>& lines, std::string_view marker) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The marker may stand anywhere in the line, and the first line holding it wins.
    if (lines[i].find(marker) != std::string::npos) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one break, but other neighbouring breaks each end a line: "a", CR LF, LF, "b" gives
    // "a", an empty line and "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool HoldsTableMarker(std::string_view text) {
  return text.find(kCampaignMarker) != std::string_view::npos || text.find(kFollowingMarker) != std::string_view::npos;
}

std::string TrimControls(std::string_view text) {
  // The cast matters where char is signed: umlauts would be negative there and be trimmed as if
  // they were controls.
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isControl(text[begin])) ++begin;
  while (end > begin && isControl(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

Registration RegisterCampaignInText(std::string_view plainText, const std::array<std::string, kMaxScenes>& sceneNames,
                                    char decimalSeparator) {
  std::vector<std::string> lines = SplitLines(plainText);
  Registration result;

  // The new block goes in front of the line two above "[FIGKIND]".
  const std::optional<std::size_t> following = FindMarker(lines, kFollowingMarker);
  // With fewer than two lines above the marker the insertion point would lie before the start of
  // the table. Nothing is inserted then, but the index is still worked out.
  if (following && *following >= 2) {
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(*following - 2);
    const std::array<std::string, kMaxScenes> block = CampaignLines(sceneNames);
    lines.insert(at, block.begin(), block.end());
    result.inserted = true;
  }

  // Searched again: a scene name may itself hold a marker.
  const std::optional<std::size_t> followingAfter = FindMarker(lines, kFollowingMarker);
  const std::optional<std::size_t> campaignSection = FindMarker(lines, kCampaignMarker);
  // Example after the insertion: "[KAMPAGNE]" at index 10 and "[FIGKIND]" at 23 give k = 11 and t
  // = 21. The distance 10 becomes "2", so campaignIndex is 1, the second block of five counted
  // from zero. A missing marker makes its own term 0.
  const std::int64_t t = followingAfter ? static_cast<std::int64_t>(*followingAfter) - 2 : 0;
  const std::int64_t k = campaignSection ? static_cast<std::int64_t>(*campaignSection) + 1 : 0;

  const std::string numberText = CampaignNumberText(t - k, decimalSeparator);
  const std::optional<std::int32_t> number = ParseInteger(numberText);
  if (!number) throw Error(ErrorKind::NotAnInteger, numberText);
  // Wraps like the 32-bit subtraction it stands for.
  result.campaignIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(*number) - 1u);

  // Lone CR and LF breaks come out as CR LF, so the text can grow even when no block went in.
  result.text = JoinLines(lines);
  // The encode keeps only the first kTextTableLength characters: refuse a
  // text whose content (everything before the trailing filler) reaches past
  // them rather than cut off the end of the game's table.
  if (PlainContentLength(result.text) > kTextTableLength) throw Error(ErrorKind::TextTableFull);
  return result;
}

std::array<std::string, kMaxScenes> CampaignLines(const std::array<std::string, kMaxScenes>& sceneNames) {
  std::array<std::string, kMaxScenes> lines;
  for (int n = 0; n < kMaxScenes; ++n) lines[n] = TrimControls(sceneNames[n]);
  return lines;
}

bool ListsCampaign(std::string_view plainText, const std::array<std::string, kMaxScenes>& lines) {
  const std::vector<std::string> table = SplitLines(plainText);
  const std::optional<std::size_t> section = FindMarker(table, kCampaignMarker);
  if (!section) return false;
  // The bound keeps table[first + n] inside the table. Every line is tried as a start, not just
  // every fifth one, so a block is found at any offset within the section.
  for (std::size_t first = *section + 1; first + kMaxScenes <= table.size(); ++first) {
    if (table[first].find(kFollowingMarker) != std::string::npos) return false;
    bool all = true;
    for (int n = 0; n < kMaxScenes && all; ++n) {
      const std::string& line = table[first + n];
      // A line holding the following marker does not match even if it equals the wanted one, so a
      // block cannot reach past the section's end.
      all = line == lines[n] && line.find(kFollowingMarker) == std::string::npos;
    }
    if (all) return true;
  }
  return false;
}

}  // namespace havenlicht
