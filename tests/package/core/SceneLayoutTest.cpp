/*
 * Checks how a campaign's scene files are named, which names may be used for them, how the
 * briefing is cut out of its region, and how an installed scene is put together from a campaign
 * header and the scene's bytes. Names and texts are handled as raw bytes, zeros and codes above
 * 127 included. The index byte and the briefing's end are checked at their exact offsets.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Error.h"
#include "package/core/SceneLayout.h"

namespace havenlicht {
namespace {

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // 251 is prime, so the bytes repeat only after 251 positions and a block copied from the wrong
  // offset shows up. Different seeds keep the header's bytes apart from the scene's.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) % 251);
  return bytes;
}

// The folder is given with its closing backslash, and the name and digit follow without any
// separator. An empty campaign name is allowed and leaves the digit alone, as in "4.szs".
TEST(SceneFileNameTest, FolderNameDigitAndExtension) {
  EXPECT_EQ(SceneFileName("C:\\Paket\\", "Nordmeer", 3), "C:\\Paket\\Nordmeer3.szs");
  EXPECT_EQ(SceneFileName("C:\\Spiel\\Szenes\\", "Nordmeer", 0), "C:\\Spiel\\Szenes\\Nordmeer0.szs");
  EXPECT_EQ(SceneFileName("C:\\Paket\\", "", 4), "C:\\Paket\\4.szs");
  EXPECT_EQ(SceneFileName("C:\\Paket\\", " Insel ", 1), "C:\\Paket\\ Insel 1.szs");  // used as read
}

TEST(IsNamedSceneTest, NamedWhenSomethingAboveCode32Remains) {
  EXPECT_TRUE(IsNamedScene("Hafen"));
  EXPECT_TRUE(IsNamedScene("  Hafen  "));
  EXPECT_TRUE(
      IsNamedScene("\x01"
                   "a\x1F"));
  EXPECT_TRUE(IsNamedScene("\xA0"));  // code 160 is above 32
  EXPECT_FALSE(IsNamedScene(""));
  EXPECT_FALSE(IsNamedScene("     "));
  EXPECT_FALSE(IsNamedScene(" \t\r\n\x01 "));
  // The length is given because the text starts with a zero byte; as a plain literal it would be
  // empty and test nothing new.
  EXPECT_FALSE(IsNamedScene(std::string_view("\0 \0", 3)));
}

// The scene's digit and the extension come after the name, which decides the device cases. "COM"
// turns into COM1.szs, and Windows looks at the part before the first dot, so "Nul.x" is refused
// while "x.COM" passes.
TEST(IsSafeCampaignNameTest, RefusesPathCharactersAndControls) {
  const struct {
    std::string_view name;
    bool safe;
  } cases[] = {
      {"Nordmeer", true},
      {"", true},
      {"Die Insel (Teil 2)", true},
      {"S\xFC"
       "dsee-K\xFCste",
       true},
      {"a.b", true},
      {"..", true},  // no separator in it, so it stays inside the folder
      {"a\\b", false},
      {"a/b", false},
      {"C:x", false},
      {"a*", false},
      {"a?", false},
      {"\"a\"", false},
      {"<a>", false},
      {"a|b", false},
      {"a\tb", false},
      {"a\x1F", false},
      {std::string_view("a\0b", 3), false},
      {"a\x7F", true},  // DEL is no control character below 32
      {"COM", false},   // COM1.szs is a serial port
      {"lpt", false},
      {"Nul.x", false},  // NUL.x0.szs is the null device
      {"AUX .y", false},
      {"COM\xB9.z", false},
      {"Kommando", true},
      {"CONTRA", true},
      {"x.COM", true},
  };
  // The names are string views so that the one with a zero in its middle arrives whole.
  for (const auto& c : cases) EXPECT_EQ(IsSafeCampaignName(c.name), c.safe) << c.name;
}

// The package check refuses every name whose scene files the installation
// journal's bounds would refuse as devices: one rule, base/DeviceNames.h.
TEST(IsSafeCampaignNameTest, RefusesTheConsoleAndSuperscriptDevicesAsTheJournalDoes) {
  const struct {
    std::string_view name;
    bool safe;
  } cases[] = {
      {"CONIN$.", false},    // CONIN$.0.szs is the console's input
      {"conout$.x", false},  // conout$.x0.szs its output
      {"CONIN$ .y", false},  // blanks before the dot do not count
      {"Conout$..", false},
      {"COM\xC2\xB9.", false},  // COM1 with a superscript one, in UTF-8
      {"lpt\xC2\xB3.a", false},
      {"COM\xB2.", false},  // a superscript two, in Windows-1252
      {"LPT\xB9 .b", false},
      // The scene's digit follows the name, so these make other names.
      {"CONIN$", true},   // CONIN$0.szs
      {"COM\xB9", true},  // a superscript one, then 0
      {"COM\xC2\xB9", true},
      {"CONOUT", true},
      {"CONIN$x.", true},
  };
  // A dot inside the name closes the device part before the digit is added: "CONIN$." gives
  // CONIN$.0.szs and is refused, while "CONIN$" gives CONIN$0.szs, an ordinary file.
  for (const auto& c : cases) EXPECT_EQ(IsSafeCampaignName(c.name), c.safe) << c.name;
}

TEST(BriefingFromRegionTest, TextEndsAtTheFirstZero) {
  std::string noZero(kBriefingLength, 'x');
  EXPECT_EQ(BriefingFromRegion(noZero), noZero);
  EXPECT_EQ(BriefingFromRegion(noZero).size(), 2077u);

  std::string zeroFirst = noZero;
  zeroFirst[0] = '\0';
  EXPECT_EQ(BriefingFromRegion(zeroFirst), "");

  // The text's zero at file offset 1300: the 36 bytes from 1264 to 1299.
  std::string zeroAt1300 = noZero;
  // Positions in the region are file offsets less the region's start: 1300 - 1264 = 36.
  zeroAt1300[1300 - kBriefingOffset] = '\0';
  // A byte after the zero shows that nothing behind the text's end is taken in again.
  zeroAt1300[1300 - kBriefingOffset + 1] = 'y';
  EXPECT_EQ(BriefingFromRegion(zeroAt1300), std::string(36, 'x'));

  EXPECT_EQ(BriefingFromRegion("Kurz"), "Kurz");  // a file ending inside the region
  EXPECT_EQ(BriefingFromRegion(""), "");
  EXPECT_EQ(BriefingFromRegion(noZero + "zz"), noZero);  // never more than the region
  EXPECT_EQ(BriefingFromRegion("Zeile 1\r\nZeile 2\xE4"), "Zeile 1\r\nZeile 2\xE4");
}

// Three outcomes are told apart: a region that is empty or starts with a zero, one with a zero
// further on, and one without any. A file that stops inside the region counts as unended even
// though its text is short.
TEST(ExamineBriefingRegionTest, TellsAnEmptyAnEndedAndAnUnendedText) {
  const std::string full(kBriefingLength, 'x');
  std::string endedLast = full;
  // The zero sits at the last index, 2076, which is the latest place where it still ends the text.
  endedLast.back() = '\0';
  const struct {
    const char* name;
    std::string region;
    BriefingShape shape;
  } cases[] = {
      {"no byte: the file ends before the region", "", BriefingShape::Empty},
      {"a zero first", std::string("\0Auftrag", 8), BriefingShape::Empty},
      {"ended early", std::string("Auftrag\0\0", 9), BriefingShape::Ended},
      {"ended by the region's last byte", endedLast, BriefingShape::Ended},
      {"no zero in the whole region", full, BriefingShape::Unended},
      {"a zero only past the region", full + std::string(1, '\0'), BriefingShape::Unended},
      {"the file ends inside the region", "Auftrag ohne Ende", BriefingShape::Unended},
  };
  for (const auto& c : cases) EXPECT_EQ(ExamineBriefingRegion(c.region), c.shape) << c.name;
}

TEST(ComposeInstalledSceneTest, HeaderWithIndexThenTheWholeScene) {
  const std::string header = Pattern(kCampaignHeaderSize, 3);
  const std::string scene = Pattern(5000, 11);
  const std::string installed = ComposeInstalledScene(header, scene, 3);
  // The 24 header bytes and the 5000 of the scene.
  ASSERT_EQ(installed.size(), 5024u);
  EXPECT_EQ(installed.substr(0, 20), header.substr(0, 20));
  // The pattern holds 121 at this place, (20 * 31 + 3) % 251, so finding 3 proves that the index
  // was written over it.
  EXPECT_EQ(static_cast<unsigned char>(installed[20]), 3);
  // The three bytes behind the index must survive, so the index may be written as one byte and not
  // as a four-byte integer.
  EXPECT_EQ(installed.substr(21, 3), header.substr(21, 3));
  EXPECT_EQ(installed.substr(24), scene);
}

// Larger and negative indices are not refused but reduced modulo 256: 260 gives 4, and -2 gives
// 254.
TEST(ComposeInstalledSceneTest, IndexByteIsTheLowEightBits) {
  const std::string header(kCampaignHeaderSize, '\x55');
  const struct {
    std::int32_t index;
    unsigned char byte;
  } cases[] = {
      {0, 0}, {3, 3}, {255, 255}, {256, 0}, {260, 4}, {-1, 255}, {-2, 254}, {INT32_MIN, 0}, {INT32_MAX, 255},
  };
  for (const auto& c : cases) {
    const std::string installed = ComposeInstalledScene(header, "abc", c.index);
    // The cast matters because char may be signed, and a stored 255 would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(installed[kCampaignIndexOffset]), c.byte) << c.index;
  }
}

TEST(ComposeInstalledSceneTest, EmptySceneGivesTheHeaderAlone) {
  const std::string header = Pattern(kCampaignHeaderSize, 5);
  std::string expected = header;
  expected[20] = '\x07';
  EXPECT_EQ(ComposeInstalledScene(header, "", 7), expected);
}

// A whole file may be passed as the header: of its 3000 bytes the first 24 are used, and with the
// 5 of the scene that makes 29.
TEST(ComposeInstalledSceneTest, LongerHeaderContributesOnlyTwentyFourBytes) {
  const std::string sample = Pattern(3000, 9);
  const std::string installed = ComposeInstalledScene(sample, "SZENE", 1);
  ASSERT_EQ(installed.size(), 29u);
  EXPECT_EQ(installed.substr(0, 20), sample.substr(0, 20));
  EXPECT_EQ(installed.substr(21, 3), sample.substr(21, 3));
  EXPECT_EQ(installed.substr(24), "SZENE");
}

TEST(ComposeInstalledSceneTest, ShortHeaderIsAnError) {
  // The sizes include 20, where the index byte itself is missing, and 23, one byte short of a full
  // header.
  for (std::size_t size : {0u, 1u, 20u, 23u}) {
    EXPECT_THROW(ComposeInstalledScene(std::string(size, 'h'), "scene", 0), Error) << size;
  }
  EXPECT_NO_THROW(ComposeInstalledScene(std::string(24, 'h'), "scene", 0));
}

}  // namespace
}  // namespace havenlicht
