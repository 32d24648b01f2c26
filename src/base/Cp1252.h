#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace havenlicht {

// Windows-1252, the code page of the game's and the program's texts, mapped
// exactly by its own table, whatever code page the system runs with. The
// five bytes the code page leaves free (81, 8D, 8F, 90, 9D) stand for the
// control characters of the same number, as Windows maps them.

// The character a byte stands for.
char32_t FromCp1252(unsigned char byte);
// The byte for a character; nullopt when Windows-1252 has none.
std::optional<unsigned char> ToCp1252(char32_t character);

// Whole texts between Windows-1252 and UTF-16.
std::u16string Cp1252ToUtf16(std::string_view text);
// nullopt when a character has no byte in Windows-1252 (or a surrogate is unpaired).
std::optional<std::string> Utf16ToCp1252(std::u16string_view text);
// The same with '?' for each such character (a pair of surrogates is one).
std::string Utf16ToCp1252Marked(std::u16string_view text);

// Characters to Windows-1252: nullopt when one has no byte there; the
// marked form puts '?' in its place instead.
std::optional<std::string> ToCp1252Exactly(std::u32string_view text);
std::string ToCp1252Marked(std::u32string_view text);

}  // namespace havenlicht
