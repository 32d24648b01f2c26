/*
 * Converts between the fixtures' 8-bit paths and UTF-16 by way of whole code points, so a
 * character outside the basic plane becomes a surrogate pair and back.
 */
#include "support/PathText.h"

#include <optional>

#include "base/Cp1252.h"
#include "base/Utf8.h"

namespace havenlicht::test {

std::wstring WidePath(const std::string& path) {
  std::u32string characters;
  for (std::size_t i = 0; i < path.size();) {
    const std::optional<Utf8Character> sequence = DecodeUtf8Character(std::string_view(path).substr(i));
    // In "K\xFCsten" the byte FC starts no valid sequence, so it reads as U+00FC and one byte is
    // consumed; ASCII takes that branch too.
    if (sequence && sequence->length >= 2) {
      characters += sequence->character;
      i += sequence->length;
    } else {
      characters += FromCp1252(static_cast<unsigned char>(path[i]));
      ++i;
    }
  }
  const std::u16string units = EncodeUtf16(characters);
  return std::wstring(units.begin(), units.end());
}

std::string NarrowPath(const std::wstring& path) {
  std::string narrow;
  for (const char32_t c : DecodeUtf16Replacing(std::u16string(path.begin(), path.end()))) {
    if (auto byte = ToCp1252(c))
      narrow += static_cast<char>(*byte);
    else
      narrow += EncodeUtf8(std::u32string(1, c));
  }
  return narrow;
}

}  // namespace havenlicht::test
