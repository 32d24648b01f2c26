/*
 * Converts between UTF-8 and UTF-16 by way of UTF-32: each direction first decodes to whole
 * characters, then encodes them. Validation sits in the decoders, which refuse malformed input or,
 * in the replacing form, put U+FFFD in its place. The encoders check nothing and rely on valid
 * characters.
 */
#include "base/Utf8.h"

namespace havenlicht {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length of the sequence a lead byte opens; 0 for a byte that opens none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could open only overlong forms, and bytes from F5 on would lead beyond U+10FFFF, so
  // none of them opens a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The characters of UTF-16 text into `out`; an unpaired surrogate becomes
// U+FFFD when `replaceUnpaired`, else ends the decoding with false.
bool DecodeUtf16Into(std::u16string_view text, bool replaceUnpaired, std::u32string& out) {
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate at the very end has no partner to look at and falls to the unpaired branch.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // D83D DE00 gives 10000 + (3D << 10) + 200 = U+1F600. The ++i consumes the low half, so the
      // loop does not meet it as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      if (!replaceUnpaired) return false;
      c = kReplacement;
    }
    out.push_back(c);
  }
  return true;
}

}  // namespace

std::optional<Utf8Character> DecodeUtf8Character(std::string_view text) {
  // Indexed by sequence length: the smallest character that needs so many bytes. E0 80 AF decodes
  // to 2F, below 800, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = SequenceLength(lead);
  if (length == 0 || static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  // The shifted mask leaves the lead byte's payload bits: 1F, 0F or 07 for two, three or four
  // bytes.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: E2 82 AC goes from 2 to 82 to U+20AC.
    c = (c << 6) | (next & 0x3F);
  }
  if (c < kSmallest[length] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
  return Utf8Character{c, static_cast<std::size_t>(length)};
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Enough for any input, as a character takes at least one byte.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> next = DecodeUtf8Character(text.substr(i));
    if (!next) return std::nullopt;
    out.push_back(next->character);
    i += next->length;
  }
  return out;
}

std::optional<std::u32string> DecodeUtf16(std::u16string_view text) {
  std::u32string out;
  if (!DecodeUtf16Into(text, false, out)) return std::nullopt;
  return out;
}

std::u32string DecodeUtf16Replacing(std::u16string_view text) {
  std::u32string out;
  // The result can be ignored: with replacement on, the decoding never returns false.
  DecodeUtf16Into(text, true, out);
  return out;
}

std::string EncodeUtf8(std::u32string_view characters) {
  std::string out;
  // Only a lower bound; characters from U+0080 on take more bytes and the string grows.
  out.reserve(characters.size());
  for (const char32_t c : characters) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string EncodeUtf16(std::u32string_view characters) {
  std::u16string out;
  out.reserve(characters.size());
  for (const char32_t c : characters) {
    if (c >= 0x10000) {
      // The 20 bits above 10000 are split in halves: U+1F600 leaves F600, giving D800 + 3D and
      // DC00 + 200.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  // The strict decoder makes an unpaired surrogate end in nullopt; the replacing one would let it
  // through as U+FFFD.
  const std::optional<std::u32string> characters = DecodeUtf16(text);
  if (!characters) return std::nullopt;
  return EncodeUtf8(*characters);
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  const std::optional<std::u32string> characters = DecodeUtf8(text);
  if (!characters) return std::nullopt;
  return EncodeUtf16(*characters);
}

}  // namespace havenlicht
