#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace havenlicht {

// Every pass over the game's text table handles exactly this many characters.
inline constexpr std::size_t kTextTableLength = 34001;
// What a position past the end of the source reads as (before the byte code).
inline constexpr unsigned char kTextTableFiller = 26;

// The byte code of "text.cod": byte b stands for character (256 - b) mod 256.
// Its own inverse.
constexpr unsigned char TranscodeByte(unsigned char b) { return static_cast<unsigned char>(256 - b); }

// One pass: exactly kTextTableLength characters, each source byte transcoded;
// positions past the end of the source read as the filler 26 (so they come
// out as 230). Every byte of the source counts, byte 26 included.
std::string TranscodeTable(std::string_view source);

// The length of a plain (decoded) table without its trailing filler: the
// text up to and excluding the run of characters 230 at its end.
std::size_t PlainContentLength(std::string_view plain);

}  // namespace havenlicht
