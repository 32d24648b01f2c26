#include "package/core/ProfileFile.h"

#include "base/AsciiCase.h"

namespace havenlicht {

namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

std::u32string_view Trim(std::u32string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Calls `line` with each line of the text until it returns true.
template <typename LineHandler>
void ForEachLine(std::u32string_view text, LineHandler&& line) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string_view::npos) end = text.size();
    if (line(text.substr(start, end - start))) return;
    if (end == text.size()) return;
    start = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
  }
}

}  // namespace

std::u32string ProfileValue(std::u32string_view text, std::string_view section, std::string_view key) {
  enum class Place { Before, Inside, After } place = Place::Before;
  std::u32string value;
  ForEachLine(text, [&](std::u32string_view line) {
    line = Trim(line);
    if (!line.empty() && line.front() == U'[') {
      if (place == Place::Inside) {
        place = Place::After;
        return true;
      }
      const std::size_t close = line.find(U']');
      if (close != std::u32string_view::npos && EqualIgnoringAsciiCase(Trim(line.substr(1, close - 1)), section))
        place = Place::Inside;
      return false;
    }
    if (place != Place::Inside) return false;
    const std::size_t equals = line.find(U'=');
    if (equals == std::u32string_view::npos || !EqualIgnoringAsciiCase(Trim(line.substr(0, equals)), key)) return false;
    std::u32string_view found = Trim(line.substr(equals + 1));
    if (found.size() >= 2 && (found.front() == U'"' || found.front() == U'\'') && found.back() == found.front())
      found = found.substr(1, found.size() - 2);
    value = found.substr(0, kProfileValueLimit);
    place = Place::After;
    return true;
  });
  return value;
}

}  // namespace havenlicht
