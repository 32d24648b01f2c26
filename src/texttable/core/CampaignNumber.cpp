// The campaign number q as the registration writes it: (t - k) * 0.2 in the
// 80-bit extended multiply, rounded to a 6-byte real, then put into words by
// the general number format with 15 significant digits. All of it is done
// with exact integer arithmetic so that every platform gives the same digits.
#include <cstdint>
#include <string>

#include "texttable/core/CampaignRegistration.h"

namespace havenlicht {

namespace {

using Wide = unsigned __int128;

// 0.2 as an extended constant: round(2^66 / 5) * 2^-66, a 64-bit significand.
constexpr std::uint64_t kFifthSignificand = 0xCCCCCCCCCCCCCCCDu;
constexpr int kFifthExponent = -66;
constexpr int kExtendedBits = 64;
// A 6-byte real holds 39 fraction bits under a hidden leading one.
constexpr int kReal48Bits = 40;
// The formatter first takes 18 decimal digits (the FPU's packed BCD), then
// rounds them to the 15 it shows.
constexpr int kWorkingDigits = 18;
constexpr int kShownDigits = 15;

// A positive value significand * 2^exponent.
struct Binary {
  Wide significand = 0;
  int exponent = 0;
};

int BitWidth(Wide value) {
  int width = 0;
  while (value != 0) {
    value >>= 1;
    ++width;
  }
  return width;
}

enum class Ties { ToEven, AwayFromZero };

Binary RoundToBits(Binary value, int bits, Ties ties) {
  const int width = BitWidth(value.significand);
  if (width <= bits) return value;
  const int drop = width - bits;
  Wide kept = value.significand >> drop;
  const Wide rest = value.significand & ((Wide{1} << drop) - 1);
  const Wide half = Wide{1} << (drop - 1);
  if (rest > half || (rest == half && (ties == Ties::AwayFromZero || (kept & 1) != 0))) ++kept;
  int exponent = value.exponent + drop;
  if (kept == (Wide{1} << bits)) {  // carried into a new leading bit
    kept >>= 1;
    ++exponent;
  }
  return {kept, exponent};
}

Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// numerator / denominator rounded to the nearest integer, ties to even.
Wide DivideRounded(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  const Wide twiceRest = (numerator % denominator) * 2;
  if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros
  int pointPosition;   // value = 0.digits * 10^pointPosition
};

// The 15 significant digits of a positive value.
Decimal ToDecimal(Binary value) {
  Wide numerator = value.significand;
  Wide denominator = 1;
  if (value.exponent >= 0) {
    numerator <<= value.exponent;
  } else {
    denominator <<= -value.exponent;
  }
  // power: the largest with 10^power <= value.
  int power = 0;
  if (numerator >= denominator) {
    while (numerator >= denominator * PowerOfTen(power + 1)) ++power;
  } else {
    while (numerator * PowerOfTen(-power) < denominator) --power;
  }
  const int scale = kWorkingDigits - 1 - power;
  if (scale >= 0) {
    numerator *= PowerOfTen(scale);
  } else {
    denominator *= PowerOfTen(-scale);
  }
  Wide working = DivideRounded(numerator, denominator);
  if (working == PowerOfTen(kWorkingDigits)) {
    working /= 10;
    ++power;
  }
  // From 18 digits to 15: a dropped part of 500 or more rounds up.
  const Wide step = PowerOfTen(kWorkingDigits - kShownDigits);
  Wide shown = (working + step / 2) / step;
  if (shown == PowerOfTen(kShownDigits)) {
    shown /= 10;
    ++power;
  }
  std::string digits = std::to_string(static_cast<std::uint64_t>(shown));
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, power + 1};
}

// General format: plain digits while the point lies within 15 places before
// and 3 zeros after it, otherwise d.dddE<exponent>.
std::string FormatGeneral(const Decimal& number, char decimalSeparator) {
  const std::string& d = number.digits;
  const int point = number.pointPosition;
  if (point > kShownDigits || point < -3) {
    std::string text = d.substr(0, 1);
    if (d.size() > 1) text += decimalSeparator + d.substr(1);
    return text + "E" + std::to_string(point - 1);
  }
  if (point <= 0) return std::string("0") + decimalSeparator + std::string(static_cast<std::size_t>(-point), '0') + d;
  const auto whole = static_cast<std::size_t>(point);
  if (d.size() <= whole) return d + std::string(whole - d.size(), '0');
  return d.substr(0, whole) + decimalSeparator + d.substr(whole);
}

}  // namespace

std::string CampaignNumberText(std::int64_t distance, char decimalSeparator) {
  if (distance == 0) return "0";
  // The magnitude in unsigned arithmetic, so that the smallest int64 works too.
  const std::uint64_t magnitude =
      distance < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(distance) : static_cast<std::uint64_t>(distance);
  Binary product{Wide{magnitude} * kFifthSignificand, kFifthExponent};
  product = RoundToBits(product, kExtendedBits, Ties::ToEven);
  product = RoundToBits(product, kReal48Bits, Ties::AwayFromZero);
  std::string text = FormatGeneral(ToDecimal(product), decimalSeparator);
  return distance < 0 ? "-" + text : text;
}

}  // namespace havenlicht
