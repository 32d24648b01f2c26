// The review of "Kartwerk.ini" for the check run: what the program would read
// otherwise than the author meant, each with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/core/DescriptionReview.h"

namespace havenlicht {
namespace {

// Short names keep the table of expected findings readable. In that table an error always says
// that no scene can be installed; the findings about ignored or altered input are warnings.
constexpr FindingSeverity E = FindingSeverity::Error;
constexpr FindingSeverity W = FindingSeverity::Warning;

// A description the program reads as its author meant, lines 1 to 11.
const std::u32string kSound =
    U"; Vorlage\r\n"
    U"[Kampagnenname]\r\n"
    U"Name=Nordmeer\r\n"
    U"[Verfasser]\r\n"
    U"Name=Kartograph Jansen\r\n"
    U"[Szenes]\r\n"
    U"Anzahl=2\r\n"
    U"\r\n"
    U"[Kampagne]\r\n"
    U"Szene0=Die Ankunft\r\n"
    U"Szene1=Der Sturm\r\n";

// A description with one line replaced (from 1) or, with line 0, the text
// appended; the sound one unless another is given. Its lines end in CR LF.
std::u32string With(std::size_t line, std::u32string_view replacement, const std::u32string& base = kSound) {
  if (line == 0) return base + std::u32string(replacement);
  std::u32string text;
  std::size_t number = 1;
  // Copies the base line by line and swaps the one whose number matches. A line number past the
  // end matches nothing and gives the base back unchanged.
  for (std::size_t at = 0; at < base.size();) {
    // The base has to end in CR LF. Without a last line end the search would give npos, and the
    // step of 2 below would wrap round to 1 and start the copying over.
    const std::size_t end = base.find(U"\r\n", at);
    text += number == line ? std::u32string(replacement) : base.substr(at, end - at);
    // The line end is added for the replaced line too, so a replacement is passed without one,
    // unlike appended text, which brings its own.
    text += U"\r\n";
    at = end + 2;
    ++number;
  }
  return text;
}

// The findings are listed in the order the review gives them, and an empty list means that the
// text is read as it was meant.
struct ReviewCase {
  const char* name;
  std::u32string text;
  std::vector<Finding> findings;
};

// Lays out the findings for a failure message, one to a line, so that a wrong number of them can
// be understood without a debugger.
std::string Printed(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += (f.severity == E ? "  error: " : "  warning: ") + f.text + "\n";
  return text;
}

TEST(DescriptionReviewTest, NamesWhatIsReadOtherwiseThanMeantWithItsLine) {
  const ReviewCase cases[] = {
      {"sound", kSound, {}},
      {"sound in other letter case, blanks and quotes",
       U"[KAMPAGNENNAME]\nname = \"Nordmeer ; alt\"\n[verfasser]\nNAME=X\n[ Szenes ]\n  anzahl = 0x2 \n[kampagne]\n"
       U"szene0='A'\nSZENE1=B",
       {}},
      {"no Anzahl",
       With(7, U"; Anzahl=2"),
       {{E, "no scene to install: [Szenes] Anzahl is missing, so the campaign has no scene"}}},
      {"Anzahl 0", With(7, U"Anzahl=0"), {{E, "no scene to install: [Szenes] Anzahl, line 7, is 0"}}},
      {"Anzahl below 0", With(7, U"Anzahl=-3"), {{E, "no scene to install: [Szenes] Anzahl, line 7, is -3"}}},
      {"Anzahl empty",
       With(7, U"Anzahl="),
       {{E, "no scene to install: [Szenes] Anzahl, line 7, is \"\", which is no whole number and counts as 0"}}},
      {"Anzahl a word",
       With(7, U"Anzahl=zwei"),
       {{E, "no scene to install: [Szenes] Anzahl, line 7, is \"zwei\", which is no whole number and counts as 0"}}},
      {"Anzahl with a comment",
       With(7, U"Anzahl=2 ; zwei"),
       {{W,
         "[Szenes] Anzahl, line 7 holds \"; zwei\" after its value: \";\" starts no comment there, the value is read "
         "as \"2 ; zwei\""},
        {E,
         "no scene to install: [Szenes] Anzahl, line 7, is \"2 ; zwei\", which is no whole number and counts as "
         "0"}}},
      {"every counted scene unnamed",
       With(10, U"Szene0=  ", With(7, U"Anzahl=1")),
       {{E, "no scene to install: [Szenes] Anzahl is 1, but Szene0 is missing or empty in [Kampagne]"},
        {W, "[Kampagne] Szene1, line 11, is not read: [Szenes] Anzahl is 1, so only Szene0 is"}}},
      {"two counted scenes, none named",
       With(10, U"Szene0=", With(11, U"Szene1=\t")),
       {{E, "no scene to install: [Szenes] Anzahl is 2, but Szene0 to Szene1 are missing or empty in [Kampagne]"}}},
      {"Anzahl 7",
       With(7, U"Anzahl=7"),
       {{W,
         "[Szenes] Anzahl, line 7, is 7, but a campaign has at most five scenes: Szene0 to Szene4 are read, scenes 5 "
         "to 6 are ignored"}}},
      {"Anzahl 6",
       With(7, U"Anzahl=$6"),
       {{W,
         "[Szenes] Anzahl, line 7, is 6, but a campaign has at most five scenes: Szene0 to Szene4 are read, scene 5 "
         "is ignored"}}},
      {"a scene key beyond Anzahl",
       With(0, U"Szene2=Heimkehr\r\n"),
       {{W, "[Kampagne] Szene2, line 12, is not read: [Szenes] Anzahl is 2, so only Szene0 to Szene1 are"}}},
      {"a scene key beyond five",
       With(0, U"Szene5=Zu viel\r\n"),
       {{W,
         "unknown key Szene5 in [Kampagne] (line 12): it is ignored; a campaign has at most five scenes, Szene0 to "
         "Szene4"}}},
      {"a typing slip in a key",
       With(7, U"Anzhal=2"),
       {{W, "unknown key Anzhal in [Szenes] (line 7): it is ignored; did you mean Anzahl?"},
        {E, "no scene to install: [Szenes] Anzahl is missing, so the campaign has no scene"}}},
      {"a key in the wrong section",
       With(0, U"Anzahl=2\r\n"),
       {{W, "unknown key Anzahl in [Kampagne] (line 12): it is ignored; Anzahl belongs in [Szenes]"}}},
      {"Name among the scenes",
       With(0, U"Name=Nordmeer\r\n"),
       {{W,
         "unknown key Name in [Kampagne] (line 12): it is ignored; Name belongs in [Kampagnenname] or "
         "[Verfasser]"}}},
      {"a slip towards another section's key",
       With(0, U"Anzahll=2\r\n"),
       {{W, "unknown key Anzahll in [Kampagne] (line 12): it is ignored; did you mean Anzahl in [Szenes]?"}}},
      {"an unknown key far from any",
       With(0, U"Schwierigkeit=hoch\r\n"),
       {{W, "unknown key Schwierigkeit in [Kampagne] (line 12): it is ignored"}}},
      {"a typing slip in a section",
       With(9, U"[Kampange]"),
       {{W, "unknown section [Kampange] (line 9): it and its keys are ignored; did you mean [Kampagne]?"},
        {E, "no scene to install: [Szenes] Anzahl is 2, but Szene0 to Szene1 are missing or empty in [Kampagne]"}}},
      {"an unknown section far from any",
       With(0, U"[Musik]\r\nTitel=Shanty\r\n"),
       {{W, "unknown section [Musik] (line 12): it and its keys are ignored"}}},
      {"a section again",
       With(0, U"[Kampagnenname]\r\nName=Anders\r\n"),
       {{W,
         "[Kampagnenname] again (line 12): only its first place (line 2) is read; the keys below line 12 are "
         "ignored"}}},
      {"a key again",
       With(0, U"Szene0=Anders\r\n"),
       {{W, "[Kampagne] Szene0 again (line 12): only the first (line 10) is read"}}},
      {"a comment after a name",
       With(3, U"Name=Nordmeer ; alt"),
       {{W,
         "[Kampagnenname] Name, line 3 holds \"; alt\" after its value: \";\" starts no comment there, the value is "
         "read as \"Nordmeer ; alt\""}}},
      {"a semicolon inside a word is no comment", With(3, U"Name=Nord;meer"), {}},
      {"a key before any section",
       U"Anzahl=1\r\n" + kSound,
       {{W, "key Anzahl (line 1) stands before any section and is ignored"}}},
      {"a stray line",
       With(8, U"Die Robbeninsel"),
       {{W,
         "line 8 is neither a section, a key with \"=\" nor a comment (\";\"), and is ignored: \"Die Robbeninsel\""}}},
      {"a value without a key",
       With(8, U"=Nordmeer"),
       {{W, "line 8 has no key before its \"=\" and is ignored: \"=Nordmeer\""}}},
      {"a name past the limit",
       With(3, U"Name=" + std::u32string(1030, U'x')),
       {{W, "[Kampagnenname] Name, line 3 is 1030 characters long; only its first 1023 are read"}}},
      {"no campaign name",
       With(3, U"; kein Name"),
       {{W, "no campaign name: [Kampagnenname] Name is missing, so the scene files are named 0.szs to 4.szs"}}},
      {"an empty campaign name",
       With(3, U"Name=\"\""),
       {{W, "no campaign name: [Kampagnenname] Name is empty, so the scene files are named 0.szs to 4.szs"}}},
      {"an author's name outside Windows-1252",
       With(5, U"Name=\u0141ukasz \u0141\u0119ski"),
       {{W,
         "the author's name has characters that Windows-1252 lacks, U+0141 (\xC5\x81), U+0119 (\xC4\x99), shown "
         "as ? ([Verfasser] Name, line 5)"}}},
  };
  // Some figures follow from counting scenes from 0. Anzahl 7 means Szene0 to Szene6, of which the
  // first five are read, so the message says "scenes 5 to 6"; with 6 a single scene is left and
  // the wording turns singular. The 1030 characters of the long name are the value alone, without
  // "Name=".
  for (const ReviewCase& c : cases) {
    // The review takes decoded text, so byte-order marks and encodings play no part in these
    // cases.
    const std::vector<Finding> found = ReviewDescription(c.text);
    // The sizes must agree before the loop below uses one index for both lists. A mismatch ends
    // the whole test, so the cases after it are not run until this one passes.
    ASSERT_EQ(found.size(), c.findings.size()) << c.name << "\n" << Printed(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].severity, c.findings[i].severity) << c.name << " #" << i;
      EXPECT_EQ(found[i].text, c.findings[i].text) << c.name << " #" << i;
    }
  }
}

TEST(DescriptionReviewTest, CountsLinesAsTheReaderDoes) {
  // CR LF, a lone CR and a lone LF each end one line.
  const std::u32string text = U"[Szenes]\rAnzahl=1\n\r\n[Kampagne]\r\nSzene0=A\nAnzhal=1\n[Kampagnenname]\nName=N";
  const std::vector<Finding> found = ReviewDescription(text);
  // A single finding also shows that the last line is read without a line end: if "Name=N" were
  // lost, a warning about the missing campaign name would join it. A text without [Verfasser]
  // draws no remark.
  ASSERT_EQ(found.size(), 1u) << Printed(found);
  EXPECT_EQ(found[0].text,
            "unknown key Anzhal in [Kampagne] (line 6): it is ignored; did you mean Anzahl in [Szenes]?");
}

// Characters are listed in the order in which they first appear, each with its code point and its
// UTF-8 bytes in brackets.
TEST(DescriptionReviewTest, NamesEachCharacterOutsideWindows1252Once) {
  const struct {
    std::u32string text;
    std::string named;
  } cases[] = {
      {U"Nordmeer", ""},
      {U"S\u00FCdk\u00FCste \u20AC", ""},  // all in Windows-1252
      {U"\u0141eba", "U+0141 (\xC5\x81)"},
      {U"\u0141\u0141\u0119", "U+0141 (\xC5\x81), U+0119 (\xC4\x99)"},
      {U"\u6771\u4EAC", "U+6771 (\xE6\x9D\xB1), U+4EAC (\xE4\xBA\xAC)"},
      {U"a\U0001F600", "U+1F600 (\xF0\x9F\x98\x80)"},
      {U"\uFFFD", "U+FFFD (\xEF\xBF\xBD)"},  // an unpaired surrogate, as read
      {U"a\u0085b", "U+0085"},               // a control character: its number alone
  };
  // U+0085 counts as outside because the byte 85 of Windows-1252 is the ellipsis, U+2026. U+1F600
  // is one element of a UTF-32 text, so it is named once, with five hex digits.
  for (const auto& c : cases) EXPECT_EQ(CharactersOutsideCp1252(c.text), c.named);
}

}  // namespace
}  // namespace havenlicht
