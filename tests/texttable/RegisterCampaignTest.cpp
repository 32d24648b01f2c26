/*
 * Checks entering a campaign's five names into a game's text table, each test working on real
 * files in its own temporary folder. Table() builds a small plain table whose number of campaign
 * lines decides whether registration succeeds, and ErrorText() turns a failure into the message
 * the user would read. The tests compare both the result or message and the bytes left on disk, so
 * a refusal must also leave the table unchanged. The last test runs the whole chain of decode,
 * registration and encode.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "support/Files.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The outer blanks are trimmed on entry, while an empty name still takes a line. With CR LF the
// block is 7 + 6 + 2 + 7 + 2 = 24 characters.
const std::array<std::string, 5> kNames = {" Hafen ", "Riff", "", "Bucht", ""};

// Sets the user's decimal separator for one test and puts the old one back.
class DecimalSeparatorScope {
 public:
  explicit DecimalSeparatorScope(const wchar_t* separator) {
    wchar_t old[8] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, 8);
    old_ = old;
    // The old separator must be read before this call, which changes the user's own setting and
    // not just this process. A fatal ASSERT cannot be used in a constructor.
    EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
  }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;
  ~DecimalSeparatorScope() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_.c_str()); }

 private:
  std::wstring old_;
};

// "[KAMPAGNE]" on line 1, then `campaignLines` lines of listed campaigns, two
// closing lines and "[FIGKIND]": the distance t - k is campaignLines + 5.
std::string Table(int campaignLines) {
  std::vector<std::string> lines = {"Titel", "[KAMPAGNE]"};
  for (int i = 0; i < campaignLines; ++i) lines.push_back("A" + std::to_string(i));
  for (const char* line : {"Ende 1", "Ende 2", "[FIGKIND]", "Kind"}) lines.push_back(line);
  return JoinLines(lines);
}

std::string ErrorText(const std::string& gameFolder) {
  try {
    RegisterCampaign(win::Widen(gameFolder), kNames);
  } catch (const Error& e) {
    return win::Narrow(ErrorMessage(e));
  }
  // Matches none of the expected messages, so a registration that wrongly succeeds fails the
  // comparison.
  return "(no error)";
}

TEST(RegisterCampaignTest, EntersTheNamesAndSavesWithCrLf) {
  TempFolder game;
  WriteBytes(game / "text.txt", "Titel\n[KAMPAGNE]\nA0\nA1\nA2\nA3\nA4\nEnde 1\nEnde 2\n[FIGKIND]\nKind");
  EXPECT_EQ(RegisterCampaign(win::Widen(game.Path()), kNames), 1);
  // The input has bare LF, the result CR LF throughout, and the last line gains no line break. The
  // other spelling of the name reaches the same file, as Windows file names ignore case.
  EXPECT_EQ(ReadBytes(game / "Text.txt"),
            "Titel\r\n[KAMPAGNE]\r\nA0\r\nA1\r\nA2\r\nA3\r\nA4\r\n"
            "Hafen\r\nRiff\r\n\r\nBucht\r\n\r\n"
            "Ende 1\r\nEnde 2\r\n[FIGKIND]\r\nKind");
}

TEST(RegisterCampaignTest, MissingWorkingFileCannotBeOpened) {
  TempFolder game;
  // The literal is split because the hex escape would otherwise take in the two letters f that
  // follow.
  EXPECT_EQ(ErrorText(game.Path()), "Datei " + game.Path() +
                                        "text.txt kann nicht ge\xF6"
                                        "ffnet werden");
}

TEST(RegisterCampaignTest, WorkingFileThatCannotBeRewritten) {
  TempFolder game;
  WriteBytes(game / "text.txt", Table(5));
  test::SetReadOnly(game / "text.txt", true);
  EXPECT_EQ(ErrorText(game.Path()), "Datei " + game.Path() + "Text.txt kann nicht erstellt werden");
  EXPECT_EQ(ReadBytes(game / "text.txt"), Table(5));
}

TEST(RegisterCampaignTest, FractionalNumberUsesTheUsersDecimalSeparator) {
  TempFolder game;
  WriteBytes(game / "text.txt", Table(2));  // the distance is 7
  {
    DecimalSeparatorScope comma(L",");
    // 7 / 5 would be 1.4; the expected digits include the calculation's small rounding error.
    EXPECT_EQ(ErrorText(game.Path()), "'1,39999999999964' ist kein g\xFCltiger Integerwert");
  }
  {
    DecimalSeparatorScope point(L".");
    EXPECT_EQ(ErrorText(game.Path()), "'1.39999999999964' ist kein g\xFCltiger Integerwert");
  }
  // The working file stays as the decode left it.
  EXPECT_EQ(ReadBytes(game / "text.txt"), Table(2));
}

TEST(RegisterCampaignTest, FullTableIsRefusedBeforeAnythingIsWritten) {
  TempFolder game;
  std::string plain = Table(5);
  plain += std::string(kTextTableLength - 10 - plain.size(), 'x');  // room for 10 of the 24 characters
  // These trailing filler characters count as free space, and 10 are too few for the block of 24.
  plain += std::string(kTextTableLength - plain.size(), '\xE6');
  WriteBytes(game / "text.txt", plain);
  EXPECT_EQ(ErrorText(game.Path()), "Die Texttabelle des Spiels ist voll: die Kampagne kann nicht eingetragen werden");
  EXPECT_TRUE(ReadBytes(game / "text.txt") == plain);
}

TEST(RegisterCampaignTest, DecodeRegisterEncodeListsTheCampaign) {
  TempFolder game;
  const std::string table = Table(10);  // two campaigns listed
  // The transcoded table is cut to the table's own length, so the file holds no filler.
  WriteBytes(game / "text.cod", TranscodeTable(table).substr(0, table.size()));
  TranscodeTextTable(win::Widen(game / "text.cod"), win::Widen(game / "text.txt"));
  EXPECT_EQ(RegisterCampaign(win::Widen(game.Path()), kNames), 2);
  TranscodeTextTable(win::Widen(game / "Text.txt"), win::Widen(game / "text.cod"));
  const std::string encoded = ReadBytes(game / "text.cod");
  ASSERT_EQ(encoded.size(), kTextTableLength);
  const std::string plain = TranscodeTable(encoded);
  const std::string expected =
      table.substr(0, table.find("Ende 1")) + "Hafen\r\nRiff\r\n\r\nBucht\r\n\r\n" + table.substr(table.find("Ende 1"));
  EXPECT_EQ(plain.substr(0, expected.size()), expected);
  // Together with the comparison above, this shows that only filler follows the expected text.
  EXPECT_EQ(PlainContentLength(plain), expected.size());
}

}  // namespace
}  // namespace havenlicht
