/*
 * Feeds single credits lines to ParseCreditsLine and compares the text left over, the three style
 * flags and the optional colour. One table holds well-formed lines and stray ampersands, a second
 * puts bad colour values between fixed letters to show that the rest of the line survives. Two
 * single tests cover a code inside a colour code and bytes above 127.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ui/core/CreditsMarkup.h"

namespace havenlicht {
namespace {

constexpr RgbColor kRed{255, 0, 0};

struct MarkupCase {
  const char* line;
  const char* text;
  bool bold;
  bool italic;
  bool underline;
  // Empty when the line has no valid colour code, which differs from a code that asks for black.
  std::optional<RgbColor> color;
};

// GoogleTest finds this overload by the argument's namespace and prints the markup line for a
// failed case instead of the struct's raw bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class CreditsMarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(CreditsMarkupTest, ParsesLine) {
  const MarkupCase& c = GetParam();
  CreditsLine parsed = ParseCreditsLine(c.line);
  EXPECT_EQ(parsed.text, c.text) << c.line;
  // The flag is also expected when other styles are set: "a&Ib&Uc&Bd" must give bold, italic and
  // underline together.
  EXPECT_EQ(parsed.boldAlone, c.bold) << c.line;
  EXPECT_EQ(parsed.italic, c.italic) << c.line;
  EXPECT_EQ(parsed.underline, c.underline) << c.line;
  EXPECT_EQ(parsed.color, c.color) << c.line;
}

// An ampersand takes the next character with it, known code or not: "a & b" loses "& " and becomes
// "a b", and "&;x" becomes "x". A pair gives one literal ampersand that starts no code, so "&&b"
// is the text "&b" and not bold. In "&c0,128,0 text" the value runs to the line's end, so the text
// is swallowed, and " text" after the last number makes the colour invalid.
INSTANTIATE_TEST_SUITE_P(
    Lines, CreditsMarkupTest,
    testing::Values(MarkupCase{"", "", false, false, false, std::nullopt},
                    MarkupCase{"plain text ", "plain text ", false, false, false, std::nullopt},
                    MarkupCase{"&bHavenlicht 1.0", "Havenlicht 1.0", true, false, false, std::nullopt},
                    MarkupCase{"&b&c255,0,0; Das Programm ist kein offizielles ", " Das Programm ist kein offizielles ",
                               true, false, false, kRed},
                    MarkupCase{"&b&c255,0,0;der Firma Sunflowers GmbH", "der Firma Sunflowers GmbH", true, false, false,
                               kRed},
                    // Codes anywhere, any case, acting on the whole line.
                    MarkupCase{"a&Ib&Uc&Bd", "abcd", true, true, true, std::nullopt},
                    MarkupCase{"x&iy", "xy", false, true, false, std::nullopt},
                    MarkupCase{"&C0,0,255;blue", "blue", false, false, false, RgbColor{0, 0, 255}},
                    MarkupCase{"mid&c1,2,3;dle", "middle", false, false, false, RgbColor{1, 2, 3}},
                    // The last colour code wins; an invalid later one does not undo it.
                    MarkupCase{"&c1,2,3;a&c4,5,6;b", "ab", false, false, false, RgbColor{4, 5, 6}},
                    MarkupCase{"&c1,2,3;a&c999,0,0;b", "ab", false, false, false, RgbColor{1, 2, 3}},
                    // A colour code without ";" runs to the line's end.
                    MarkupCase{"&c0,128,0", "", false, false, false, RgbColor{0, 128, 0}},
                    MarkupCase{"&c0,128,0 text", "", false, false, false, std::nullopt},
                    MarkupCase{"&c007,0,00;x", "x", false, false, false, RgbColor{7, 0, 0}},
                    // Ampersands.
                    MarkupCase{"Tom && Jerry", "Tom & Jerry", false, false, false, std::nullopt},
                    MarkupCase{"&&&&", "&&", false, false, false, std::nullopt},
                    MarkupCase{"&&b", "&b", false, false, false, std::nullopt},
                    MarkupCase{"a & b", "a b", false, false, false, std::nullopt},
                    MarkupCase{"a&xb&1c", "abc", false, false, false, std::nullopt},
                    MarkupCase{"end&", "end", false, false, false, std::nullopt},
                    MarkupCase{"&", "", false, false, false, std::nullopt},
                    MarkupCase{"&;x", "x", false, false, false, std::nullopt}));

// Malformed colour codes are consumed up to ";" (or the line's end) and
// ignored; the rest of the line is drawn.
class MalformedColorTest : public testing::TestWithParam<const char*> {};

TEST_P(MalformedColorTest, IsDroppedAndLineGoesOn) {
  // The parameter must not contain a semicolon, since the first one ends the colour code. With
  // "1,2,3,4" the line is "A&c1,2,3,4;B", of which "AB" must remain; an empty parameter gives
  // "A&c;B".
  std::string line = std::string("A&c") + GetParam() + ";B";
  CreditsLine parsed = ParseCreditsLine(line);
  EXPECT_EQ(parsed.text, "AB") << line;
  EXPECT_EQ(parsed.color, std::nullopt) << line;
}

// A valid value is exactly three plain decimal numbers from 0 to 255. The rows break this by
// count, by empty parts, by range (256 is the first value too large), and by signs, blanks, hex or
// fractions. The row of twenty nines does not fit into 64 bits, so it must be refused and not wrap
// round to some valid number.
INSTANTIATE_TEST_SUITE_P(Codes, MalformedColorTest,
                         testing::Values("", "255", "255,0", "255,0,", ",0,0", "1,,2", "256,0,0", "0,0,1000",
                                         "99999999999999999999,0,0", "1,2,3,4", "-1,0,0", "+1,0,0", "1, 2, 3",
                                         "0x10,0,0", "a,b,c", "1.5,0,0", "255&b,0,0"));

// Up to the semicolon everything belongs to the colour value, so "&i" sets no italic here. It also
// spoils the second number, "2&i", and with it the colour.
TEST(CreditsMarkup, ColourCodeSwallowsCodesInsideIt) {
  CreditsLine parsed = ParseCreditsLine("&c1,2&i,3;x");
  EXPECT_EQ(parsed.text, "x");
  EXPECT_FALSE(parsed.italic);
  EXPECT_EQ(parsed.color, std::nullopt);
}

// The byte must pass unchanged although it is negative where char is signed. The hex escape ends
// before the "r" only because that is no hex digit; a letter from a to f there would be read as
// part of the escape.
TEST(CreditsMarkup, KeepsHighBytes) {
  CreditsLine parsed = ParseCreditsLine("&bKampagnendateien f\xFCr");
  EXPECT_EQ(parsed.text, "Kampagnendateien f\xFCr");
  EXPECT_TRUE(parsed.boldAlone);
}

}  // namespace
}  // namespace havenlicht
