#pragma once
#include <string>
#include <string_view>

namespace havenlicht {

// The characters of a description file's bytes, as current editors save it:
// UTF-16 with a byte-order mark (little or big endian); UTF-8 with a
// byte-order mark; UTF-8 without one when the bytes are valid UTF-8 and not
// all ASCII; anything else Windows-1252. An unpaired UTF-16 surrogate reads
// as U+FFFD, a character no Windows-1252 name can hold.
std::u32string DecodeDescriptionText(std::string_view bytes);

}  // namespace havenlicht
