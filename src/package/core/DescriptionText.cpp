#include "package/core/DescriptionText.h"

#include <optional>

#include "base/Cp1252.h"
#include "base/Utf8.h"

namespace havenlicht {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u32string text;
  text.reserve(bytes.size() / 2);
  auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  // A lone last byte is no character.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const char32_t unit = unitAt(2 * u);
    if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
      const char32_t low = unitAt(2 * (u + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    text.push_back(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return text;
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
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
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
