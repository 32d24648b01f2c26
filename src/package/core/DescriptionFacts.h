#pragma once
#include <string>
#include <string_view>

namespace havenlicht {

// What the log says about "Kartwerk.ini", so that an author can find what
// made a package refused.

// How DecodeDescriptionText reads the bytes: "UTF-16 LE with BOM",
// "UTF-16 BE with BOM", "UTF-8 with BOM", "UTF-8 without BOM", "ASCII",
// "Windows-1252", or "Windows-1252 after a UTF-8 BOM" (the bytes after the
// mark are not UTF-8).
const char* DescriptionEncodingName(std::string_view bytes);

// The number (from 1) of the line whose value ProfileValue reads for the
// key; 0 when it reads none (missing, or an empty value).
int ProfileValueLine(std::u32string_view text, std::string_view section, std::string_view key);

}  // namespace havenlicht
