#include "package/core/DescriptionFacts.h"

#include "base/Utf8.h"
#include "package/core/ProfileFile.h"

namespace havenlicht {

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Where each line ends (after its break), in ProfileValue's sense of lines.
std::size_t EndOfLines(std::u32string_view text, std::size_t lines) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < lines && at < text.size(); ++n) {
    const std::size_t end = text.find_first_of(U"\r\n", at);
    if (end == std::u32string_view::npos) return text.size();
    at = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
  }
  return at;
}

}  // namespace

const char* DescriptionEncodingName(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return "UTF-16 LE with BOM";
  if (StartsWith(bytes, "\xFE\xFF")) return "UTF-16 BE with BOM";
  if (StartsWith(bytes, "\xEF\xBB\xBF"))
    return DecodeUtf8(bytes.substr(3)) ? "UTF-8 with BOM" : "Windows-1252 after a UTF-8 BOM";
  if (!DecodeUtf8(bytes)) return "Windows-1252";
  for (char c : bytes)
    if (static_cast<unsigned char>(c) > 127) return "UTF-8 without BOM";
  return "ASCII";
}

int ProfileValueLine(std::u32string_view text, std::string_view section, std::string_view key) {
  const std::u32string value = ProfileValue(text, section, key);
  if (value.empty()) return 0;
  // The first match wins, so the value is read from a text cut after some
  // line exactly when that line is the key's or a later one: the smallest
  // such count of lines is the key's line.
  std::size_t low = 1, high = 1;
  while (EndOfLines(text, high) < text.size()) high *= 2;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (ProfileValue(text.substr(0, EndOfLines(text, middle)), section, key) == value)
      high = middle;
    else
      low = middle + 1;
  }
  return static_cast<int>(low);
}

}  // namespace havenlicht
