#pragma once

namespace havenlicht {

// The letters a to z as A to Z, every other character as it is: the one
// case fold of the program, for names that compare "without regard to case"
// in the old, ASCII-only sense (file names sought, device names, markup
// codes), whatever the locale.
template <typename Char>
constexpr Char FoldAsciiCase(Char c) {
  return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

}  // namespace havenlicht
