/*
 * Splits a profile text into lines and finds one value in it. ProfileValue is built from the
 * smaller helpers, which are open to other callers so that they can follow its rules. Apart from
 * the value returned by ProfileValue, results are views into the caller's text and last only as
 * long as it does.
 */
#include "package/core/ProfileFile.h"

#include "base/AsciiCase.h"

namespace havenlicht {

namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

std::u32string_view TrimProfileBlanks(std::u32string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::u32string_view> ProfileLines(std::u32string_view text) {
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end == text.size()) return lines;
    // CR LF is skipped as one break, or it would add an empty line and shift the line numbers. A
    // text that ends in a break gets a last, empty line.
    start = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
  }
}

std::u32string_view ProfileSectionName(std::u32string_view trimmedLine) {
  const std::size_t close = trimmedLine.find(U']');
  // The line must begin with "[": then a "]" is at position 1 or later and close - 1 cannot wrap
  // around.
  return TrimProfileBlanks(trimmedLine.substr(1, close == std::u32string_view::npos ? close : close - 1));
}

std::u32string_view ProfileValueText(std::u32string_view afterEquals, bool* quoted) {
  std::u32string_view value = TrimProfileBlanks(afterEquals);
  // A lone quotation mark is no pair and stays. Blanks inside a pair are kept.
  const bool marks =
      value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front();
  if (quoted) *quoted = marks;
  return marks ? value.substr(1, value.size() - 2) : value;
}

std::u32string ProfileValue(std::u32string_view text, std::string_view section, std::string_view key) {
  bool inside = false;
  for (std::u32string_view line : ProfileLines(text)) {
    line = TrimProfileBlanks(line);
    if (!line.empty() && line.front() == U'[') {
      // Only the first section of the name counts: the next section ends the search.
      if (inside) return {};
      inside = EqualIgnoringAsciiCase(ProfileSectionName(line), section);
      continue;
    }
    if (!inside) continue;
    const std::size_t equals = line.find(U'=');
    if (equals == std::u32string_view::npos || !EqualIgnoringAsciiCase(TrimProfileBlanks(line.substr(0, equals)), key))
      continue;
    return std::u32string(ProfileValueText(line.substr(equals + 1)).substr(0, kProfileValueLimit));
  }
  return {};
}

}  // namespace havenlicht
