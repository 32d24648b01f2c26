#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace havenlicht {

// UTF-16 and UTF-8, converted exactly, character by character, with no code
// page in between: what goes one way comes back the same. Text that is not
// well formed (an unpaired surrogate; in UTF-8 a bad or overlong sequence, a
// surrogate, a value beyond U+10FFFF) gives nullopt rather than a
// replacement character, so a path never comes back as another one.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// The characters of UTF-8 text, by the same rules: the program's one decoder.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The character that a well-formed UTF-8 sequence at the start of `text`
// encodes, and the sequence's length in bytes; nullopt when none starts there.
struct Utf8Character {
  char32_t character;
  std::size_t length;
};
std::optional<Utf8Character> DecodeUtf8Character(std::string_view text);

// The characters of UTF-16 text: the program's one UTF-16 decoder. nullopt
// for an unpaired surrogate; the replacing form puts U+FFFD in its place,
// for text that is read, not given back.
std::optional<std::u32string> DecodeUtf16(std::u16string_view text);
std::u32string DecodeUtf16Replacing(std::u16string_view text);

// Characters (no surrogates, none beyond U+10FFFF) as UTF-8 and as UTF-16.
std::string EncodeUtf8(std::u32string_view characters);
std::u16string EncodeUtf16(std::u32string_view characters);

}  // namespace havenlicht
