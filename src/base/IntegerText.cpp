/*
 * Turns number text into a 32-bit integer: ParseInteger strips blanks and sign, then hands the
 * bare digits to the hexadecimal or the decimal reader. Both accumulate in 64 bits and check the
 * range after each digit, so the accumulator cannot overflow however long the text is.
 */
#include "base/IntegerText.h"

namespace havenlicht {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // The bit pattern is kept, not the magnitude: $80000000 comes out as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // The magnitude may reach 2^31 only for a negative number.
  const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  // Negating in 64 bits lets 2147483648 become -2147483648, whose magnitude does not fit a
  // positive int32_t.
  std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(signedValue);
}

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  // Tested before the sign, so "-$10" goes to ParseDecimal and fails at the "$".
  if (text.front() == '$') return ParseHex(text.substr(1));
  bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  return ParseDecimal(text, negative);
}

}  // namespace havenlicht
