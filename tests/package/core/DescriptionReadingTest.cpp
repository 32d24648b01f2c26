// Reading "Kartwerk.ini" from its bytes: the encodings editors save, and the
// profile rules the program has always relied on.
#include <gtest/gtest.h>

#include <string>

#include "package/core/DescriptionText.h"
#include "package/core/PackageDescription.h"
#include "package/core/ProfileFile.h"

namespace havenlicht {
namespace {

// The text as UTF-16 with a byte-order mark, in either byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // The mark is written in the same byte order as the units that follow, since it is what tells
  // the decoder which order to use.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    // Each unit is split by shifts, so the result does not depend on the byte order of the machine
    // running the test. For U+20AC the halves are 20 and AC, stored as AC 20 in little endian.
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The literal is split after \xBC because a hex escape takes in as many hex digits as follow, and
// the "d" of "dk" is one of them. This text and the two below must stay equal in content, as one
// set of expectations is applied to them all.
constexpr char kUtf8Ini[] =
    "[Kampagnenname]\r\nName=S\xC3\xBC"
    "dk\xC3\xBCste\r\n"
    "[Verfasser]\r\nName=Jan \xE2\x82\xAC\r\n"
    "[Szenes]\r\nAnzahl=2\r\n"
    "[Kampagne]\r\nSzene0=Gr\xC3\xBCne Bucht\r\nSzene1=\xC3\x84gir\r\nSzene2=nicht gelesen\r\n";
constexpr char16_t kUtf16Ini[] =
    u"[Kampagnenname]\r\nName=S\u00FCdk\u00FCste\r\n"
    u"[Verfasser]\r\nName=Jan \u20AC\r\n"
    u"[Szenes]\r\nAnzahl=2\r\n"
    u"[Kampagne]\r\nSzene0=Gr\u00FCne Bucht\r\nSzene1=\u00C4gir\r\nSzene2=nicht gelesen\r\n";
// The euro sign is the single byte 80 in Windows-1252, where the UTF-8 text needs E2 82 AC.
constexpr char kCp1252Ini[] =
    "[Kampagnenname]\r\nName=S\xFC"
    "dk\xFCste\r\n"
    "[Verfasser]\r\nName=Jan \x80\r\n"
    "[Szenes]\r\nAnzahl=2\r\n"
    "[Kampagne]\r\nSzene0=Gr\xFCne Bucht\r\nSzene1=\xC4gir\r\nSzene2=nicht gelesen\r\n";

TEST(DescriptionEncodingTest, EveryEncodingGivesTheSameWindows1252Names) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8 without mark", kUtf8Ini},       {"UTF-8 with mark", std::string("\xEF\xBB\xBF") + kUtf8Ini},
      {"UTF-16 LE", Utf16(kUtf16Ini, false)}, {"UTF-16 BE", Utf16(kUtf16Ini, true)},
      {"Windows-1252", kCp1252Ini},
  };
  // Whatever the input encoding, the parsed names come out as Windows-1252 bytes: the UTF-8 pair
  // C3 BC and the UTF-16 unit 00FC both end as FC.
  for (const auto& c : cases) {
    const PackageDescription d = ParsePackageDescription(c.bytes);
    EXPECT_EQ(d.sceneCount, 2) << c.name;
    EXPECT_EQ(d.campaignName,
              "S\xFC"
              "dk\xFCste")
        << c.name;
    EXPECT_EQ(d.authorName, "Jan \x80") << c.name;
    EXPECT_EQ(d.sceneNames[0], "Gr\xFCne Bucht") << c.name;
    EXPECT_EQ(d.sceneNames[1], "\xC4gir") << c.name;
    EXPECT_EQ(d.sceneNames[2], "") << c.name;  // beyond the count: not read
    // All the names here fit the code page, the euro sign included, so the flag must stay clear.
    EXPECT_FALSE(d.nameOutsideCodePage) << c.name;
  }
}

// The choice between UTF-8 and Windows-1252 is made for the whole text, not byte by byte: in C3 BC
// FC the last byte spoils the UTF-8, so the first two become two characters instead of one.
TEST(DescriptionEncodingTest, BytesThatAreNotUtf8AreWindows1252) {
  const struct {
    const char* bytes;
    std::u32string text;
  } cases[] = {
      {"A\xC3", U"A\u00C3"},                    // a sequence cut short
      {"\xC3\xBC\xFC", U"\u00C3\u00BC\u00FC"},  // valid, then a lone 1252 byte: all of it 1252
      {"\xC0\xAF", U"\u00C0\u00AF"},            // an overlong form
      {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},  // a surrogate in UTF-8
      {"\xEF\xBB\xBF\xFC", U"\u00FC"},          // a mark, then no UTF-8: 1252 after the mark
      {"plain", U"plain"},
      {"\xF0\x9F\x8C\x8A", U"\U0001F30A"},  // outside the plane
  };
  // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 forbids. The three
  // bytes are therefore read singly, and 80 becomes U+20AC.
  for (const auto& c : cases) EXPECT_EQ(DecodeDescriptionText(c.bytes), c.text) << c.bytes;
}

TEST(DescriptionEncodingTest, Utf16PairsAndLoneHalves) {
  // U+1F30A is stored as the pair D83C DF0A, which must come back as one character.
  EXPECT_EQ(DecodeDescriptionText(Utf16(u"\U0001F30A!", false)), U"\U0001F30A!");
  // A high half without its partner becomes one U+FFFD, and the unit after it is still read as
  // itself, so the "b" survives.
  EXPECT_EQ(DecodeDescriptionText(Utf16(u"a\xD83C"
                                        u"b",
                                        false)),
            U"a\uFFFDb");
  // The length 5 is passed because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(DecodeDescriptionText(std::string("\xFF\xFE"
                                              "A\0B",
                                              5)),
            U"A");  // a lone last byte is dropped
}

TEST(DescriptionEncodingTest, ANameOutsideWindows1252IsMarkedAndShownWithQuestionMarks) {
  const struct {
    const char* name;
    std::string ini;
    bool outside;
  } cases[] = {
      {"Polish campaign name", "[Kampagnenname]\nName=P\xC3\xB3\xC5\x82noc\n", true},
      {"Cyrillic scene name", "[Szenes]\nAnzahl=1\n[Kampagne]\nSzene0=\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\n", true},
      {"unread scene name", "[Szenes]\nAnzahl=0\n[Kampagne]\nSzene0=\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\n", false},
      {"author only", "[Verfasser]\nName=\xC5\x81ukasz\n", false},
  };
  // The flag covers the campaign name and the scene names within the count. With Anzahl=0 the
  // Cyrillic name is not read and does not set it, and an author's name does not set it either.
  for (const auto& c : cases) EXPECT_EQ(ParsePackageDescription(c.ini).nameOutsideCodePage, c.outside) << c.name;
  // C3 B3 is U+00F3 and has the byte F3 in Windows-1252, while C5 82 is U+0142, which has none and
  // becomes one question mark.
  EXPECT_EQ(ParsePackageDescription(cases[0].ini).campaignName, "P\xF3?noc");
  EXPECT_EQ(ParsePackageDescription(cases[3].ini).authorName, "?ukasz");
}

TEST(ProfileValueTest, FollowsTheProfileReadersRules) {
  // The line ends are mixed on purpose of the rules under test: CR LF, a lone LF and a lone CR all
  // close a line.
  const std::u32string text =
      U"Name=before any section\r\n"
      U"  [ kampagne ]  \r\n"
      U"szene0 =  \t spaced \t \n"
      U"Szene1=\"quoted\"\r"
      U"Szene2='single'\r\n"
      U"Szene3=\"mixed'\r\n"
      U"Szene4=\"\r\n"
      U"SZENE0=second of its key\r\n"
      U"Leer=\r\n"
      U"[Andere]\r\n"
      U"Wert=1\r\n"
      U"[Kampagne]\r\n"
      U"Spaet=second section\r\n";
  const struct {
    const char* section;
    const char* key;
    std::u32string value;
  } cases[] = {
      {"Kampagne", "Szene0", U"spaced"},  // case and blanks, the first of the key
      {"KAMPAGNE", "szene1", U"quoted"},
      {"Kampagne", "Szene2", U"single"},
      {"Kampagne", "Szene3", U"\"mixed'"},  // marks that do not match stay
      {"Kampagne", "Szene4", U"\""},
      {"Kampagne", "Leer", U""},
      {"Kampagne", "Fehlt", U""},
      {"Fehlt", "Name", U""},
      {"Andere", "Wert", U"1"},
      {"Kampagne", "Spaet", U""},  // only the first section of a name is read
  };
  // A missing section, a missing key and an empty value all give the same empty text, so a caller
  // cannot tell them apart from this result.
  for (const auto& c : cases) EXPECT_EQ(ProfileValue(text, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(ProfileValueTest, ALongValueIsCutTo1023Characters) {
  const std::u32string longName(1500, U'\u00E4');
  EXPECT_EQ(ProfileValue(U"[Kampagnenname]\nName=" + longName + U"\n", "Kampagnenname", "Name"),
            longName.substr(0, 1023));
  // The marks go before the cut.
  const std::u32string quoted = U"\"" + std::u32string(1030, U'x') + U"\"";
  // 1030 characters and two marks make 1032. Cutting first would lose the closing mark, and the
  // opening one would then stay as part of the value.
  EXPECT_EQ(ProfileValue(U"[S]\nK=" + quoted, "S", "K"), std::u32string(1023, U'x'));
}

// The count is kept as it was read: 26 is not cut down to the five scenes, and -1 is not raised to
// 0. Text that is no whole number, such as "3 x", counts as 0.
TEST(ParsePackageDescriptionTest, CountsAndDefaults) {
  const struct {
    const char* ini;
    std::int32_t count;
    const char* firstName;
  } cases[] = {
      {"", 0, ""},
      {"[Szenes]\nAnzahl=0x1A\n[Kampagne]\nSzene0=a\n", 26, "a"},
      {"[Szenes]\nAnzahl= 3 x\n[Kampagne]\nSzene0=a\n", 0, ""},
      {"[Szenes]\nAnzahl=-1\n[Kampagne]\nSzene0=a\n", -1, ""},
      {"[szenes]\nanzahl=\"2\"\n[kampagne]\nszene0=a\n", 2, "a"},
  };
  for (const auto& c : cases) {
    const PackageDescription d = ParsePackageDescription(c.ini);
    EXPECT_EQ(d.sceneCount, c.count) << c.ini;
    // A count below 1 leaves the first name empty although the key Szene0 is there.
    EXPECT_EQ(d.sceneNames[0], c.firstName) << c.ini;
  }
}

}  // namespace
}  // namespace havenlicht
