#pragma once
#include <string>
#include <string_view>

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

}  // namespace havenlicht
