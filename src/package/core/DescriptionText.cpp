#include "package/core/DescriptionText.h"

#include <optional>

#include "base/Cp1252.h"
#include "base/Utf8.h"

namespace havenlicht {

namespace {

std::u32string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian) {
  // A lone last byte is no character.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t u = 0; u < units.size(); ++u) {
    const auto first = static_cast<unsigned char>(bytes[2 * u]);
    const auto second = static_cast<unsigned char>(bytes[2 * u + 1]);
    units[u] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return DecodeUtf16Replacing(units);
}

std::u32string DecodeCp1252(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(FromCp1252(static_cast<unsigned char>(c)));
  return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

std::u32string DecodeDescriptionText(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16Bytes(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16Bytes(bytes.substr(2), true);
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    if (auto text = DecodeUtf8(bytes.substr(3))) return *text;
    return DecodeCp1252(bytes.substr(3));
  }
  // Plain ASCII reads the same either way; only bytes above 127 that form
  // valid UTF-8 make it UTF-8 (text in Windows-1252 hardly ever does).
  if (auto text = DecodeUtf8(bytes)) return *text;
  return DecodeCp1252(bytes);
}

}  // namespace havenlicht
