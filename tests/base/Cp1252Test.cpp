/*
 * Checks the conversion between Windows-1252 bytes, Unicode characters and UTF-16 in both
 * directions. Every byte has a character, but not every character has a byte, so the way back is
 * optional: the exact form gives nothing at the first failure, the marked form puts a question
 * mark.
 */
#include <gtest/gtest.h>

#include "base/Cp1252.h"

namespace havenlicht {
namespace {

TEST(Cp1252Test, EveryByteRoundTripsThroughItsCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t c = FromCp1252(static_cast<unsigned char>(b));
    ASSERT_EQ(ToCp1252(c), static_cast<unsigned char>(b)) << b;
  }
}

TEST(Cp1252Test, TheBytesThatDifferFromLatin1) {
  const struct {
    unsigned char byte;
    // 0x81 and 0x9D have no printable character and keep their own number, which lets all 256
    // bytes round-trip.
    char32_t character;
  } cases[] = {{0x80, U'\u20AC'}, {0x8A, U'\u0160'}, {0x9F, U'\u0178'}, {0x81, U'\u0081'},
               {0x9D, U'\u009D'}, {0xE4, U'\u00E4'}, {0x41, U'A'},      {0x00, U'\0'}};
  for (const auto& c : cases) EXPECT_EQ(FromCp1252(c.byte), c.character) << int(c.byte);
}

TEST(Cp1252Test, CharactersOutsideTheCodePageHaveNoByte) {
  // U+0080 has no byte although 0x80 exists, because that byte is the euro sign.
  for (char32_t c : {U'\u0141', U'\u0418', U'\u30AD', U'\U0001F30A', U'\u2605', U'\u0080', U'\u20AD'})
    EXPECT_FALSE(ToCp1252(c).has_value()) << static_cast<unsigned>(c);
  EXPECT_EQ(ToCp1252Exactly(U"S\u00FCdk\u00FCste \u20AC"), std::string("S\xFC"
                                                                       "dk\xFCste \x80"));
  EXPECT_FALSE(ToCp1252Exactly(U"P\u00F3\u0142noc").has_value());
  EXPECT_EQ(ToCp1252Marked(U"P\u00F3\u0142noc \U0001F30A"), std::string("P\xF3?noc ?"));
}

TEST(Cp1252Test, Utf16BothWays) {
  EXPECT_EQ(Cp1252ToUtf16("\x80 S\xFC"
                          "d"),
            u"\u20AC S\u00FCd");
  EXPECT_EQ(Utf16ToCp1252(u"\u20AC S\u00FCd"), std::string("\x80 S\xFC"
                                                           "d"));
  EXPECT_FALSE(Utf16ToCp1252(u"\U0001F30A").has_value());  // a surrogate pair
  EXPECT_FALSE(Utf16ToCp1252(u"\u0419").has_value());
}

}  // namespace
}  // namespace havenlicht
