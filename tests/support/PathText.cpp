#include "support/PathText.h"

#include <optional>

#include "base/Cp1252.h"

namespace havenlicht::test {

namespace {

// The character of a valid UTF-8 sequence of two to four bytes at `at`, and its length.
std::optional<std::pair<char32_t, std::size_t>> Utf8At(const std::string& s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || s.size() - at < length) return std::nullopt;
  char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return std::make_pair(c, length);
}

void AppendUtf16(std::wstring& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<wchar_t>(c);
  } else {
    out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::wstring WidePath(const std::string& path) {
  std::wstring wide;
  for (std::size_t i = 0; i < path.size();) {
    if (auto sequence = Utf8At(path, i)) {
      AppendUtf16(wide, sequence->first);
      i += sequence->second;
    } else {
      AppendUtf16(wide, FromCp1252(static_cast<unsigned char>(path[i])));
      ++i;
    }
  }
  return wide;
}

std::string NarrowPath(const std::wstring& path) {
  std::string narrow;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char32_t c = static_cast<char32_t>(path[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(path[i + 1]) - 0xDC00);
      ++i;
    }
    if (auto byte = ToCp1252(c))
      narrow += static_cast<char>(*byte);
    else
      AppendUtf8(narrow, c);
  }
  return narrow;
}

}  // namespace havenlicht::test
