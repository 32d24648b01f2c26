#pragma once
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace havenlicht {

// The letters a to z as A to Z, every other character as it is: the one
// case fold of the program, for names that compare "without regard to case"
// in the old, ASCII-only sense (file names sought, device names, markup
// codes), whatever the locale.
template <typename Char>
constexpr Char FoldAsciiCase(Char c) {
  return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

// Whether two texts are equal under FoldAsciiCase, character by character.
// The characters of `b` may be of another width: a byte counts as the
// character of its unsigned value, so Windows-1252 bytes compare with UTF-32
// text by their Latin-1 half.
template <typename CharA, typename CharB = CharA>
constexpr bool EqualIgnoringAsciiCase(std::basic_string_view<CharA> a, std::basic_string_view<CharB> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiCase(static_cast<char32_t>(static_cast<std::make_unsigned_t<CharA>>(a[i]))) !=
        FoldAsciiCase(static_cast<char32_t>(static_cast<std::make_unsigned_t<CharB>>(b[i]))))
      return false;
  }
  return true;
}

}  // namespace havenlicht
