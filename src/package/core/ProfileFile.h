#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace havenlicht {

// One value of a profile (ini) file's text, read by the rules the program
// has always relied on: section and key names matched without regard to the
// case of letters A to Z; the first matching section and, in it, the first
// matching key; the value is the rest of its line after the "=", blanks
// (space, tab) trimmed at both ends, then one pair of enclosing quotation
// marks (both " or both ') removed, then cut to its first 1023 characters.
// A missing section or key gives the empty text. Lines end at CR LF, CR or LF.
std::u32string ProfileValue(std::u32string_view text, std::string_view section, std::string_view key);

inline constexpr std::size_t kProfileValueLimit = 1023;

// The lines of a profile file's text as ProfileValue reads them (without
// their breaks), the first at index 0. An empty text is one empty line.
std::vector<std::u32string_view> ProfileLines(std::u32string_view text);

// The text without blanks (space, tab) at either end.
std::u32string_view TrimProfileBlanks(std::u32string_view text);

// A line's section name, when the line (trimmed) begins with "[": the text up
// to the first "]" (or the line's end), trimmed; anything after the "]" does
// not count.
std::u32string_view ProfileSectionName(std::u32string_view trimmedLine);

// A value as it stands after the "=": trimmed, with one pair of enclosing
// quotation marks removed (not yet cut to the limit). `quoted` tells whether
// there were marks.
std::u32string_view ProfileValueText(std::u32string_view afterEquals, bool* quoted = nullptr);

}  // namespace havenlicht
