#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"

namespace havenlicht {
namespace {

using Lines = std::vector<std::string>;
using Names = std::array<std::string, 5>;

const Names kNames = {"Erste", "Zweite", "Dritte", "Vierte", "F\xFCnfte"};

// What the registration refuses: "integer <q text>" or "table full".
std::string ErrorText(std::string_view plain, const Names& names, char separator) {
  try {
    RegisterCampaignInText(plain, names, separator);
  } catch (const Error& e) {
    if (e.Kind() == ErrorKind::NotAnInteger) return "integer " + e.Text();
    if (e.Kind() == ErrorKind::TextTableFull) return "table full";
    return "other error";
  }
  return "(no error)";
}

// Lines named "Zeile <i>", with the given lines replaced.
Lines Numbered(std::size_t count, std::initializer_list<std::pair<std::size_t, std::string>> at) {
  Lines lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back("Zeile " + std::to_string(i));
  for (const auto& [index, text] : at) lines[index] = text;
  return lines;
}

Lines Inserted(Lines lines, std::size_t at, const Names& names) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), names.begin(), names.end());
  return lines;
}

TEST(SplitLinesTest, EachKindOfBreakEndsALine) {
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\r", {"a"}},
      {std::string_view("a\0b\r\nc", 6), {std::string("a\0b", 3), "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
}

TEST(JoinLinesTest, CrLfBetweenLinesNoneAfterTheLast) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({"a"}), "a");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb");
  EXPECT_EQ(JoinLines({"", ""}), "\r\n");
}

TEST(TrimControlsTest, RemovesCodes32AndBelowAtBothEnds) {
  EXPECT_EQ(TrimControls("  Hafen  "), "Hafen");
  EXPECT_EQ(TrimControls("\t\x01Hafen\r\n\x1F"), "Hafen");
  EXPECT_EQ(TrimControls("Alter  Hafen"), "Alter  Hafen");
  EXPECT_EQ(TrimControls("   "), "");
  EXPECT_EQ(TrimControls(""), "");
  EXPECT_EQ(TrimControls("\xA0x\xA0"), "\xA0x\xA0");
}

// Worked out by hand from the exact binary values: 0.2 is held as the 64-bit
// significand 0xCCCCCCCCCCCCCCCD * 2^-66; the product with the distance is
// rounded to 64 bits (ties to even), then to 40 bits (ties away from zero),
// and the result's exact decimal expansion is rounded to 18 and then 15
// significant digits. For example 1 * 0.2 becomes 0xCCCCCCCCCD * 2^-42 =
// 0.20000000000004547473508864641189575195..., shown as 0,200000000000045.
TEST(CampaignNumberTextTest, DistancesGiveTheseTexts) {
  const struct {
    std::int64_t distance;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "0,200000000000045"},
      {2, "0,400000000000091"},
      {3, "0,600000000000364"},
      {4, "0,800000000000182"},
      {5, "1"},
      {6, "1,20000000000073"},
      {7, "1,39999999999964"},
      {8, "1,60000000000036"},
      {9, "1,79999999999927"},
      {10, "2"},
      {13, "2,59999999999854"},
      {15, "3"},
      {21, "4,19999999999709"},
      {24, "4,80000000000291"},
      {100, "20"},
      {101, "20,2000000000116"},
      {104, "20,7999999999884"},
      {1000, "200"},
      {33999, "6799,79999999702"},
      {34001, "6800,20000000298"},
      {123456789, "24691357,7999878"},
      {-1, "-0,200000000000045"},
      {-5, "-1"},
      {-7, "-1,39999999999964"},
      {-12, "-2,40000000000146"},
      {-101, "-20,2000000000116"},
      {500000000000000, "100000000000000"},
      // Beyond 15 places the general format switches to an exponent.
      {5000000000000000, "1E15"},
      {INT64_MAX, "1,84467440737137E18"},
      {INT64_MIN, "-1,84467440737137E18"},
  };
  for (const auto& c : cases) EXPECT_EQ(CampaignNumberText(c.distance, ','), c.text) << c.distance;
  EXPECT_EQ(CampaignNumberText(7, '.'), "1.39999999999964");
  EXPECT_EQ(CampaignNumberText(-1, '.'), "-0.200000000000045");
  EXPECT_EQ(CampaignNumberText(10, '.'), "2");
}

TEST(RegisterCampaignInTextTest, SectionWithTwoCampaigns) {
  // "[KAMPAGNE]" on line 10, two campaigns on 11..20, closing lines 21 and 22,
  // "[FIGKIND]" on 23.
  const Lines before = Numbered(30, {{10, "[KAMPAGNE]"}, {23, "[FIGKIND]"}});
  const Registration r = RegisterCampaignInText(JoinLines(before), kNames, ',');
  EXPECT_TRUE(r.inserted);
  EXPECT_EQ(r.campaignIndex, 2);
  const Lines after = SplitLines(r.text);
  EXPECT_EQ(after, Inserted(before, 21, kNames));
  EXPECT_EQ(after[28], "[FIGKIND]");
  EXPECT_EQ(r.text, JoinLines(Inserted(before, 21, kNames)));
}

TEST(RegisterCampaignInTextTest, EmptySectionGivesIndexZero) {
  const Lines before = Numbered(16, {{10, "[KAMPAGNE]"}, {13, "[FIGKIND]"}});
  const Registration r = RegisterCampaignInText(JoinLines(before), kNames, ',');
  EXPECT_EQ(r.campaignIndex, 0);
  EXPECT_EQ(SplitLines(r.text), Inserted(before, 11, kNames));
}

TEST(RegisterCampaignInTextTest, NamesAreTrimmedAndEmptyNamesGiveEmptyLines) {
  const Lines before = Numbered(16, {{10, "[KAMPAGNE]"}, {13, "[FIGKIND]"}});
  const Names names = {"  Hafen  ", "\tK\xFCste", "Riff\x01", "   ", ""};
  const Registration r = RegisterCampaignInText(JoinLines(before), names, ',');
  const Lines after = SplitLines(r.text);
  ASSERT_EQ(after.size(), before.size() + 5);
  EXPECT_EQ(Lines(after.begin() + 11, after.begin() + 16), (Lines{"Hafen", "K\xFCste", "Riff", "", ""}));
  EXPECT_EQ(r.campaignIndex, 0);
}

TEST(RegisterCampaignInTextTest, MarkersMatchAnywhereInALineButOnlyInCapitals) {
  const Lines before = Numbered(
      20, {{1, "[Kampagne]"}, {2, "[KAMPAGNE] Liste"}, {7, "[Figkind]"}, {10, "xx[FIGKIND]yy"}, {12, "[FIGKIND]"}});
  // k = 3, F = 10: names at 8..12, "[FIGKIND]" found on 15, t = 13, q = 2.
  // Had either wrongly cased marker or the wrapped one been misjudged, the
  // distance would not be a multiple of five.
  const Registration r = RegisterCampaignInText(JoinLines(before), kNames, ',');
  EXPECT_EQ(r.campaignIndex, 1);
  EXPECT_EQ(SplitLines(r.text), Inserted(before, 8, kNames));
}

TEST(RegisterCampaignInTextTest, NoMarkersLeaveTheTextUnchanged) {
  const std::string text = JoinLines(Numbered(12, {})) + std::string(50, '\xE6');
  const Registration r = RegisterCampaignInText(text, kNames, ',');
  EXPECT_FALSE(r.inserted);
  EXPECT_EQ(r.campaignIndex, -1);
  EXPECT_EQ(r.text, text);
}

TEST(RegisterCampaignInTextTest, FollowingMarkerOnLineOneOrZeroInsertsNothing) {
  // "[FIGKIND]" on line 1: t = -1; with "[KAMPAGNE]" on line 3, k = 4 and q = -1.
  const std::string text = JoinLines({"a", "[FIGKIND]", "b", "[KAMPAGNE]", "c"});
  const Registration r = RegisterCampaignInText(text, kNames, ',');
  EXPECT_FALSE(r.inserted);
  EXPECT_EQ(r.campaignIndex, -2);
  EXPECT_EQ(r.text, text);
  // Without "[KAMPAGNE]" the distance is -1 (line 1) or -2 (line 0).
  EXPECT_EQ(ErrorText("a\r\n[FIGKIND]\r\nb", kNames, ','), "integer -0,200000000000045");
  EXPECT_EQ(ErrorText("[FIGKIND]\r\nb", kNames, ','), "integer -0,400000000000091");
}

TEST(RegisterCampaignInTextTest, LoneBreaksAreSavedAsCrLf) {
  const std::string text = "eins\ndrei\rvier\r\n[KAMPAGNE]\nA\r\nB\n[FIGKIND]\rEnde";
  const Registration r = RegisterCampaignInText(text, kNames, ',');
  EXPECT_EQ(r.campaignIndex, 0);
  EXPECT_EQ(r.text,
            "eins\r\ndrei\r\nvier\r\n[KAMPAGNE]\r\n"
            "Erste\r\nZweite\r\nDritte\r\nVierte\r\nF\xFCnfte\r\n"
            "A\r\nB\r\n[FIGKIND]\r\nEnde");
}

TEST(RegisterCampaignInTextTest, CharacterZeroIsAnOrdinaryCharacter) {
  const std::string nul("a\0b", 3);
  const Lines before = {"[KAMPAGNE]", nul, "x", "y", "z", "w", "1", "2", "[FIGKIND]", nul};
  const Registration r = RegisterCampaignInText(JoinLines(before), kNames, ',');
  EXPECT_EQ(r.campaignIndex, 1);
  EXPECT_EQ(SplitLines(r.text), Inserted(before, 6, kNames));
}

TEST(RegisterCampaignInTextTest, DistanceNotAMultipleOfFiveIsAnIntegerError) {
  // "[KAMPAGNE]" on line 0 (k = 1), "[FIGKIND]" on line F >= 3: t - k = F + 2.
  const struct {
    std::size_t following;
    char separator;
    const char* text;
  } cases[] = {
      {5, ',', "integer 1,39999999999964"},  {5, '.', "integer 1.39999999999964"},
      {6, ',', "integer 1,60000000000036"},  {4, '.', "integer 1.20000000000073"},
      {11, ',', "integer 2,59999999999854"}, {99, '.', "integer 20.2000000000116"},
  };
  for (const auto& c : cases) {
    const Lines lines = Numbered(c.following + 3, {{0, "[KAMPAGNE]"}, {c.following, "[FIGKIND]"}});
    EXPECT_EQ(ErrorText(JoinLines(lines), kNames, c.separator), c.text) << c.following;
  }
  // The same layouts a multiple of five long register cleanly.
  const Lines fits = Numbered(13, {{0, "[KAMPAGNE]"}, {8, "[FIGKIND]"}});
  EXPECT_EQ(RegisterCampaignInText(JoinLines(fits), kNames, ',').campaignIndex, 1);
}

TEST(RegisterCampaignInTextTest, ANameHoldingAMarkerIsFoundByTheSearches) {
  const Lines before = Numbered(16, {{10, "[KAMPAGNE]"}, {13, "[FIGKIND]"}});
  const Names names = {"[FIGKIND]", "", "", "", ""};
  // The first "[FIGKIND]" is now the name on line 11: t = 9, k = 11, q = -0,4.
  EXPECT_EQ(ErrorText(JoinLines(before), names, ','), "integer -0,400000000000091");
}

// A decoded table: lines of content, then the filler up to 34001 characters.
std::string FullTable(std::size_t contentLength) {
  std::string content = JoinLines(Numbered(16, {{10, "[KAMPAGNE]"}, {13, "[FIGKIND]"}}));
  content += std::string(contentLength - content.size(), 'x');
  return content + std::string(kTextTableLength - content.size(), '\xE6');
}

TEST(RegisterCampaignInTextTest, InsertedLinesPushTheFillerOffTheEnd) {
  const Names names = {"Eins", "Zwei", "", "", ""};  // 8 characters and 5 CR LF
  const std::size_t room = kTextTableLength - 18;
  const Registration r = RegisterCampaignInText(FullTable(room), names, ',');
  EXPECT_EQ(r.campaignIndex, 0);
  EXPECT_EQ(r.text.size(), kTextTableLength + 18);
  EXPECT_EQ(PlainContentLength(r.text), kTextTableLength);  // all content within the encode's window
  EXPECT_EQ(r.text.substr(kTextTableLength), std::string(18, '\xE6'));
}

TEST(RegisterCampaignInTextTest, TableTooFullIsRefused) {
  const Names names = {"Eins", "Zwei", "", "", ""};
  const std::string full = "table full";
  EXPECT_EQ(ErrorText(FullTable(kTextTableLength - 17), names, ','), full);
  EXPECT_EQ(ErrorText(FullTable(kTextTableLength), names, ','), full);
  // A lone LF in the content becomes CR LF and needs one more character.
  std::string withLoneLf = FullTable(kTextTableLength - 18);
  withLoneLf.replace(withLoneLf.find("\r\n"), 2, "\nx");
  EXPECT_EQ(ErrorText(withLoneLf, names, ','), full);
}

// A recovery's question: does the table list the campaign the run entered?
TEST(ListsCampaignTest, OnlyTheFiveLinesInOrderInsideTheCampaignSection) {
  const Names names = {" Hafen ", "Riff", "", "Bucht", ""};
  const std::array<std::string, kMaxScenes> lines = CampaignLines(names);
  EXPECT_EQ(lines, (std::array<std::string, kMaxScenes>{"Hafen", "Riff", "", "Bucht", ""}));
  const Lines table = Numbered(30, {{10, "[KAMPAGNE]"}, {23, "[FIGKIND]"}});
  const std::string registered = RegisterCampaignInText(JoinLines(table), names, ',').text;
  Lines swapped = SplitLines(registered);
  std::swap(swapped[21], swapped[22]);
  Lines behind = table;
  behind.insert(behind.begin() + 25, lines.begin(), lines.end());
  Lines across = table;
  across.insert(across.begin() + 23, lines.begin(), lines.begin() + 2);
  across.insert(across.begin() + 26, lines.begin() + 2, lines.end());
  Lines before = table;
  before.insert(before.begin() + 5, lines.begin(), lines.end());
  struct Case {
    const char* what;
    std::string text;
    bool listed;
  };
  const std::vector<Case> cases = {
      {"entered by the registration", registered, true},
      {"the table before", JoinLines(table), false},
      {"two lines swapped", JoinLines(swapped), false},
      {"after the section's end", JoinLines(behind), false},
      {"split by the section's end", JoinLines(across), false},
      {"before the section", JoinLines(before), false},
      {"without a campaign section", "Hafen\r\nRiff\r\n\r\nBucht\r\n\r\n[FIGKIND]", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ListsCampaign(c.text, lines), c.listed) << c.what;
}

}  // namespace
}  // namespace havenlicht
