#pragma once
#include <string>
#include <string_view>

#include "package/core/Finding.h"

namespace havenlicht {

// What "Kartwerk.ini" says otherwise than its author probably meant, read by
// the rules of ProfileValue, in the order of its lines:
// - errors: no scene to install ([Szenes] Anzahl missing, not a whole
//   number, 0 or less, or every scene name it counts empty);
// - warnings: Anzahl above 5 (which scenes are ignored); a scene key beyond
//   Anzahl; an unknown section or key, with the nearest known name when one
//   is close, or the section a known key belongs in; a section or key that
//   is there again (only the first counts); a line before any section, or
//   one that is neither a section, a key nor a comment; a ";" after a value
//   (no comment there: it is part of the value); a value past the length
//   limit; no campaign name; an author's name with characters Windows-1252
//   lacks (shown as '?').
// A line whose first character other than a blank is ";" is a comment.
// Names that Windows-1252 cannot hold in the campaign or a scene name make
// the package refused; the package check reports those.
Findings ReviewDescription(std::u32string_view text);

// The characters of a text that Windows-1252 lacks, each once, in order:
// "U+0141 (Ł), U+0119 (ę)" (UTF-8; a control character is named by its
// number alone). Empty when there are none.
std::string CharactersOutsideCp1252(std::u32string_view text);

}  // namespace havenlicht
