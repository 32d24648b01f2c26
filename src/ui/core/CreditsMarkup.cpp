/*
 * Scans the line once from left to right, copying plain characters and turning each "&" code into
 * a style flag or, through ParseColor, a colour. Styles are only switched on, so repeating one
 * changes nothing, while a later valid colour replaces an earlier one.
 */
#include "ui/core/CreditsMarkup.h"

#include <array>

#include "base/AsciiCase.h"

namespace havenlicht {

namespace {

// Reads "R,G,B": exactly three decimal numbers 0..255, nothing else.
std::optional<RgbColor> ParseColor(std::string_view code) {
  std::array<int, 3> parts{};
  std::size_t part = 0;
  std::size_t digits = 0;
  for (char c : code) {
    if (c == ',') {
      // The count is checked before parts is indexed again, so the third comma of "1,2,3," fails
      // here instead of reaching parts[3].
      if (digits == 0 || ++part == parts.size()) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      // Checked after each digit, so a long run of digits cannot overflow the int; leading zeros
      // pass.
      if (parts[part] > 255) return std::nullopt;
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (part != parts.size() - 1 || digits == 0) return std::nullopt;
  return RgbColor{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                  static_cast<std::uint8_t>(parts[2])};
}

}  // namespace

CreditsLine ParseCreditsLine(std::string_view line) {
  CreditsLine result;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '&') {
      result.text += c;
      ++i;
      continue;
    }
    if (i + 1 == line.size()) break;  // a lone "&" at the end
    const char code = FoldAsciiCase(line[i + 1]);
    i += 2;
    switch (code) {
      case '&':
        result.text += '&';
        break;
      case 'B':
        result.boldAlone = true;
        break;
      case 'I':
        result.italic = true;
        break;
      case 'U':
        result.underline = true;
        break;
      case 'C': {
        std::size_t end = line.find(';', i);
        std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (auto color = ParseColor(line.substr(i, stop - i))) result.color = color;
        // In "&c1,2,3;Hi" the ";" is at 7, so reading goes on at 8, the "H", whether or not the
        // colour was valid.
        i = end == std::string_view::npos ? line.size() : end + 1;
        break;
      }
      default:
        break;  // unknown code: both characters dropped
    }
  }
  return result;
}

}  // namespace havenlicht
