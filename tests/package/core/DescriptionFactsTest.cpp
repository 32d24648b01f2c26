/*
 * Checks two facts reported about the bytes and text of a description: the name of its encoding,
 * and the line a profile value is taken from. Lines count from 1, and 0 stands for a value that is
 * missing or empty.
 */
#include <gtest/gtest.h>

#include "package/core/DescriptionFacts.h"

namespace havenlicht {
namespace {

TEST(DescriptionFacts, NamesTheEncodingAsTheReaderReadsIt) {
  const struct {
    std::string bytes;
    const char* name;
  } cases[] = {
      {"\xFF\xFE[\0", "UTF-16 LE with BOM"},
      {"\xFE\xFF\0[", "UTF-16 BE with BOM"},
      {"\xEF\xBB\xBF[Kampagnenname]\r\nName=K\xC3\xBCste", "UTF-8 with BOM"},
      {"\xEF\xBB\xBFName=K\xFCste", "Windows-1252 after a UTF-8 BOM"},
      {"Name=K\xC3\xBCste", "UTF-8 without BOM"},
      {"Name=K\xFCste", "Windows-1252"},
      {"Name=Kueste", "ASCII"},
      {"", "ASCII"},
  };
  // The string compared is the full display name, so a changed wording fails here as well as a
  // wrong guess.
  for (const auto& c : cases) EXPECT_STREQ(DescriptionEncodingName(c.bytes), c.name) << c.bytes;
}

TEST(DescriptionFacts, FindsTheLineOfTheValueTheReaderTakes) {
  const std::u32string text =
      U"; comment\r\n"
      U"[Kampagne]\r\n"
      U"Szene0=Erste\r\n"
      U"szene1 = Zweite\n"
      U"Szene0=Nicht diese\r"
      U"[Kampagnenname]\r\n"
      U"Name=\r\n"
      U"[kampagnenname]\r\n"
      U"Name=Spaet";
  EXPECT_EQ(ProfileValueLine(text, "Kampagne", "Szene0"), 3);
  EXPECT_EQ(ProfileValueLine(text, "Kampagne", "Szene1"), 4);
  // The first section of the name holds the key with an empty value: read as empty.
  EXPECT_EQ(ProfileValueLine(text, "Kampagnenname", "Name"), 0);
  EXPECT_EQ(ProfileValueLine(text, "Kampagne", "Szene4"), 0);
  EXPECT_EQ(ProfileValueLine(U"[Szenes]\r\nAnzahl=3", "Szenes", "Anzahl"), 2);
}

TEST(DescriptionFacts, LineOfAValueOnALongFile) {
  std::u32string text = U"[Kampagne]\r\n";
  for (int i = 0; i < 3000; ++i) text += U"; line\r\n";
  text += U"Szene2=Weit unten\r\n";
  for (int i = 0; i < 100; ++i) text += U"; after\r\n";
  EXPECT_EQ(ProfileValueLine(text, "Kampagne", "Szene2"), 3002);
}

}  // namespace
}  // namespace havenlicht
