#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace havenlicht {

// A whole number read from text the way the program reads every number:
// leading blanks skipped, then an optional "+" or "-" and decimal digits in
// the 32-bit signed range, or "$" (no sign) and hexadecimal digits of either
// case whose value fits in 32 bits, taken as a 32-bit pattern ($FFFFFFFF is
// -1). At least one digit; nothing may follow. Anything else gives nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace havenlicht
