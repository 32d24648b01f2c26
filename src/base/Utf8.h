#pragma once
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

}  // namespace havenlicht
