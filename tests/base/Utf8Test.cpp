/*
 * Checks the conversions between UTF-16, UTF-8 and single code points against fixed tables of
 * input and expected result. The strict converters return an optional: a value for well-formed
 * text, nothing for malformed text. The replacing decoder instead yields a string with U+FFFD for
 * each unit it cannot pair. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Utf8.h"

namespace havenlicht {
namespace {

// Paths of every kind the program meets: ASCII, Latin with diacritics,
// Cyrillic, Japanese, and characters outside the Basic Multilingual Plane.
TEST(Utf8Test, PathsGoToUtf8AndBackUnchanged) {
  const struct {
    std::u16string utf16;
    // Spelled as byte escapes so that the expectation does not depend on the converter under test:
    // U+017C is 101 111100 in binary, which gives C5 BC.
    std::string utf8;
  } cases[] = {
      {u"C:\\Games\\Anno 1602\\", "C:\\Games\\Anno 1602\\"},
      {u"U\u017Cytkownicy\\\u0141ukasz", "U\xC5\xBCytkownicy\\\xC5\x81ukasz"},
      {u"\u0418\u0433\u0440\u044B", "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B"},
      {u"\u30AD\u30E3", "\xE3\x82\xAD\xE3\x83\xA3"},
      {u"\U0001F30A \u2605", "\xF0\x9F\x8C\x8A \xE2\x98\x85"},
      {u"", ""},
  };
  for (const auto& c : cases) {
    // An empty optional equals no string, so a refusal fails here too; the empty row must give an
    // empty text, not nothing.
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
  }
}

TEST(Utf8Test, UnpairedSurrogatesAreRefused) {
  // A high surrogate at the end, a low one alone, and a high one followed by an ordinary unit.
  for (const std::u16string& text : {std::u16string(u"a") + char16_t(0xD83C), std::u16string(1, char16_t(0xDF0A)),
                                     std::u16string{char16_t(0xD83C), u'x'}})
    EXPECT_FALSE(Utf16ToUtf8(text).has_value());
}

TEST(Utf8Test, MalformedUtf8IsRefused) {
  for (const char* bytes : {
           "\x80",              // a continuation byte alone
           "\xC3",              // a sequence cut off
           "\xC0\xAF",          // overlong
           "\xE0\x80\xAF",      // overlong, three bytes
           "\xED\xA0\x80",      // a surrogate
           "\xF4\x90\x80\x80",  // beyond U+10FFFF
           "\xE3\x82x",         // a continuation byte missing
           "\xFF",
       })
    EXPECT_FALSE(Utf8ToUtf16(bytes).has_value()) << testing::PrintToString(std::string(bytes));
}

// One decoder for UTF-16: the pairs joined, an unpaired surrogate refused
// or, read leniently, U+FFFD.
TEST(Utf16Test, DecodeJoinsPairsAndRefusesOrReplacesLoneSurrogates) {
  const struct {
    std::u16string utf16;
    // nullopt where the strict decoder must refuse the whole text, even if only one unit is
    // unpaired.
    std::optional<std::u32string> exact;
    std::u32string replaced;
  } cases[] = {
      {u"", U"", U""},
      {u"Nordmeer \u00FC\u20AC", U"Nordmeer \u00FC\u20AC", U"Nordmeer \u00FC\u20AC"},
      {u"\U0001F30A", U"\U0001F30A", U"\U0001F30A"},
      {u"\U0010FFFFz", U"\U0010FFFFz", U"\U0010FFFFz"},
      {{char16_t(0xD83C)}, std::nullopt, U"\uFFFD"},
      {{char16_t(0xDF0A), char16_t(0xD83C)}, std::nullopt, U"\uFFFD\uFFFD"},  // low before high
      {{u'a', char16_t(0xD83C), u'x'}, std::nullopt, U"a\uFFFDx"},
      {{char16_t(0xD83C), char16_t(0xD83C), char16_t(0xDF0A)}, std::nullopt, U"\uFFFD\U0001F30A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf16(c.utf16), c.exact) << testing::PrintToString(c.utf16);
    EXPECT_EQ(DecodeUtf16Replacing(c.utf16), c.replaced) << testing::PrintToString(c.utf16);
  }
  // U+1F30A less 0x10000 is 0xF30A: its upper ten bits, 0x3C, give D83C and its lower ten, 0x30A,
  // give DF0A.
  EXPECT_EQ(EncodeUtf16(U"a\U0001F30A"), (std::u16string{u'a', char16_t(0xD83C), char16_t(0xDF0A)}));
}

TEST(Utf8Test, OneCharacterAtTheStart) {
  const struct {
    std::string bytes;
    char32_t character;
    // Bytes used by the first character alone. What follows is not judged: the euro sign gives 3
    // although a cut-off sequence comes after it.
    std::size_t length;
  } cases[] = {
      {"a\xC3\xBC", U'a', 1},
      {"\xC3\xBC!", U'\u00FC', 2},
      {"\xE2\x82\xAC\xE2", U'\u20AC', 3},
      {"\xF0\x9F\x8C\x8A", U'\U0001F30A', 4},
  };
  for (const auto& c : cases) {
    const std::optional<Utf8Character> found = DecodeUtf8Character(c.bytes);
    ASSERT_TRUE(found.has_value()) << c.bytes;
    EXPECT_EQ(found->character, c.character) << c.bytes;
    EXPECT_EQ(found->length, c.length) << c.bytes;
  }
  // Empty input has no first character and is refused like malformed bytes.
  for (const char* bad : {"", "\xFC!", "\xC3", "\xC0\xAF", "\xED\xA0\x80"})
    EXPECT_FALSE(DecodeUtf8Character(bad).has_value()) << testing::PrintToString(std::string(bad));
}

}  // namespace
}  // namespace havenlicht
