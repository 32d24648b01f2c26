// The profile reader's integer rule against a plain reference, and every
// number it reads read back the same from its decimal and hexadecimal forms.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "package/core/PackageDescription.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool AllOf(std::string_view s, int (*test)(int)) {
  // An empty run of digits fails here, so a lone "$", "-" or "+" is refused. The cast keeps bytes
  // above 0x7F from reaching the test as negative values, which it does not allow.
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// The rule written out the simple way, on 64-bit arithmetic with a length cap.
std::optional<std::int32_t> Reference(std::string_view text) {
  std::string s(text);
  // Replaced before the spaces are skipped: "0x1F" becomes "$1F", but " 0x1F" keeps its x and
  // fails as decimal.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  std::string_view v = s;
  v.remove_prefix(std::min(v.find_first_not_of(' '), v.size()));
  if (!v.empty() && v[0] == '$') {
    std::string_view digits = v.substr(1);
    if (!AllOf(digits, isxdigit)) return std::nullopt;
    // Leading zeros don't count towards the cap; eight digits fill 32 bits.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > 8) return std::nullopt;
    const unsigned long long value = digits.empty() ? 0 : std::strtoull(std::string(digits).c_str(), nullptr, 16);
    // The upper half wraps to negative: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  bool negative = !v.empty() && v[0] == '-';
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.remove_prefix(1);
  if (!AllOf(v, isdigit)) return std::nullopt;
  v.remove_prefix(std::min(v.find_first_not_of('0'), v.size()));
  // Ten digits hold either limit and cannot overflow the 64-bit value.
  if (v.size() > 10) return std::nullopt;
  long long value = v.empty() ? 0 : std::strtoll(std::string(v).c_str(), nullptr, 10);
  // Negated before the range test, so "-2147483648" passes while "2147483648" is refused.
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> value = havenlicht::ParseProfileInteger(text);
  // Compares the optionals, so both must also refuse the same texts.
  Check(value == Reference(text));
  if (!value) return 0;
  char hex[16];
  // Through unsigned, -1 prints as FFFFFFFF, which must read back as -1.
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(*value)));
  Check(havenlicht::ParseProfileInteger(std::to_string(*value)) == value);
  Check(havenlicht::ParseProfileInteger(std::string("$") + hex) == value);
  Check(havenlicht::ParseProfileInteger(std::string("0x") + hex) == value);
  return 0;
}
