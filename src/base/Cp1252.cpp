#include "base/Cp1252.h"

#include "base/Utf8.h"

namespace havenlicht {

namespace {

// Bytes 80 to 9F; the others stand for the character of the same number.
constexpr char32_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t FromCp1252(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : static_cast<char32_t>(byte);
}

std::optional<unsigned char> ToCp1252(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<unsigned char>(character);
  for (unsigned char i = 0; i < 32; ++i)
    if (kHighControls[i] == character) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  // Every character of the code page lies in the Basic Multilingual Plane.
  for (char c : text) wide.push_back(static_cast<char16_t>(FromCp1252(static_cast<unsigned char>(c))));
  return wide;
}

// An unpaired surrogate reads as U+FFFD, which has no byte in Windows-1252 either.
std::optional<std::string> Utf16ToCp1252(std::u16string_view text) {
  return ToCp1252Exactly(DecodeUtf16Replacing(text));
}

std::string Utf16ToCp1252Marked(std::u16string_view text) { return ToCp1252Marked(DecodeUtf16Replacing(text)); }

std::optional<std::string> ToCp1252Exactly(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
    const std::optional<unsigned char> byte = ToCp1252(c);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<char>(*byte));
  }
  return bytes;
}

std::string ToCp1252Marked(std::u32string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) bytes.push_back(static_cast<char>(ToCp1252(c).value_or('?')));
  return bytes;
}

}  // namespace havenlicht
