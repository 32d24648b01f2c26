// Game tables of every size from empty to longer than the 34001-character
// window, through decode, registration and encode as an installation runs
// them: each either lists the campaign (five lines more, nothing else
// changed) or stops with a clear message and leaves the table as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

const std::array<std::string, 5> kNames = {"Die Robbeninsel", " Nebel ", "", "Der lange Winter", ""};
constexpr size_t kLongest = 40000;

// The table's landmarks, counted by hand in test::SampleTextTable() (each
// line ends in CR LF), and what the installation must make of them.
constexpr size_t kCampaignMarkerAt = 135;   // "[KAMPAGNE]": whole from a size of 145 on
constexpr size_t kFollowingMarkerAt = 281;  // "[FIGKIND]": whole from a size of 290 on
constexpr size_t kBlockAt = 259;            // "Ende der Kampagnen", two lines above "[FIGKIND]"
// The five names trimmed, each with its CR LF: 46 characters.
constexpr char kBlock[] = "Die Robbeninsel\r\nNebel\r\n\r\nDer lange Winter\r\n\r\n";
constexpr size_t kWindow = 34001;   // characters in every pass over the table
constexpr size_t kLastFit = 33955;  // 34001 - 46: the largest table the campaign still fits into
constexpr char kFiller = '\xE6';    // a position past the file's end (26), decoded

// A plain table shaped like the game's (its campaign section near the start)
// and long enough for every size tried; sizes cut it anywhere, also inside a
// marker or between CR and LF.
std::string LongPlainTable() {
  std::string table = test::SampleTextTable();
  for (int i = 0; table.size() < kLongest; ++i)
    table += "Text " + std::to_string(i) + ": Siedler, B\xFCrger und Kaufleute h\xE4tten gern mehr Tuch.\r\n";
  return table.substr(0, kLongest);
}

// The sizes tried: every size near the edges, about every 997th elsewhere.
std::set<size_t> Sizes() {
  std::set<size_t> sizes;
  for (size_t size = 0; size <= kLongest; size += 997) sizes.insert(size);
  auto around = [&](size_t edge, size_t reach) {
    for (size_t size = edge > reach ? edge - reach : 0; size <= std::min(edge + reach, kLongest); ++size)
      sizes.insert(size);
  };
  around(0, 12);
  around(kCampaignMarkerAt + 10, 4);  // the marker complete or cut
  around(kFollowingMarkerAt + 9, 4);
  around(kLastFit, 12);  // the campaign just fits or not
  around(kWindow, 12);   // the window's end
  around(kLongest, 0);
  return sizes;
}

enum class Outcome { Listed, Unchanged, NoInteger, TableFull };

// What registration must do with a table of this size: without "[KAMPAGNE]"
// there is nothing to list (t = k = 0); with it but without "[FIGKIND]" the
// distance is no multiple of five; with both the campaign is listed while it
// fits the window.
Outcome ExpectedOutcome(size_t size) {
  if (size < kCampaignMarkerAt + 10) return Outcome::Unchanged;
  if (size < kFollowingMarkerAt + 9) return Outcome::NoInteger;
  return size <= kLastFit ? Outcome::Listed : Outcome::TableFull;
}

// The plain table that a listing or an unchanged pass writes back: the
// file's characters (at most the window's), a CR cut off from its LF made a
// whole line break, the block in front of "Ende der Kampagnen" when listed,
// and the filler up to the window's end.
std::string ExpectedPlain(const std::string& plain, size_t size, bool listed) {
  std::string text = plain.substr(0, std::min(size, kWindow));
  if (size < kWindow && !text.empty() && text.back() == '\r') text += '\n';
  if (listed) text.insert(kBlockAt, kBlock);
  text.resize(kWindow, kFiller);
  return text;
}

// Decode, registration, encode, as the installation's first stage.
std::string Transcribe(const test::TempFolder& game) {
  try {
    TranscodeTextTable(win::Widen(game / "text.cod"), win::Widen(game / "text.txt"));
    RegisterCampaign(win::Widen(game.Path()), kNames);
    TranscodeTextTable(win::Widen(game / "Text.txt"), win::Widen(game / "text.cod"));
  } catch (const Error& e) {
    return win::Narrow(ErrorMessage(e));
  }
  return "";
}

TEST(TableSizesTest, EverySizeListsTheCampaignOrIsRefusedUnchanged) {
  const std::string plain = LongPlainTable();
  // The landmarks as counted.
  ASSERT_EQ(plain.substr(kCampaignMarkerAt, 12), "[KAMPAGNE]\r\n");
  ASSERT_EQ(plain.substr(kFollowingMarkerAt, 11), "[FIGKIND]\r\n");
  ASSERT_EQ(plain.substr(kBlockAt, 22), "Ende der Kampagnen\r\n\r\n");
  ASSERT_EQ(std::string(kBlock).size(), kWindow - kLastFit);
  const std::set<size_t> sizes = Sizes();

  const std::regex noInteger("'-?[0-9]+[.,][0-9]+' ist kein g\xFCltiger Integerwert");
  const std::string tableFull = "Die Texttabelle des Spiels ist voll: die Kampagne kann nicht eingetragen werden";
  std::map<Outcome, int> seen;
  size_t largestListed = 0, smallestFull = kLongest + 1;
  for (size_t size : sizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    test::TempFolder game("game");
    const std::string encoded = test::EncodeTextTable(plain.substr(0, size));
    test::WriteBytes(game / "text.cod", encoded);
    const Outcome expected = ExpectedOutcome(size);
    ++seen[expected];

    const std::string error = Transcribe(game);
    std::string table = encoded;  // a refused table stays as it was
    switch (expected) {
      case Outcome::Listed:
      case Outcome::Unchanged:
        EXPECT_EQ(error, "");
        table = test::EncodeTextTable(ExpectedPlain(plain, size, expected == Outcome::Listed));
        largestListed = std::max(largestListed, expected == Outcome::Listed ? size : 0);
        break;
      case Outcome::NoInteger:
        EXPECT_TRUE(std::regex_match(error, noInteger)) << error;
        break;
      case Outcome::TableFull:
        EXPECT_EQ(error, tableFull);
        smallestFull = std::min(smallestFull, size);
        break;
    }
    EXPECT_TRUE(test::ReadBytes(game / "text.cod") == table);
  }
  std::printf("[ sizes ] %zu sizes: %d listed, %d unchanged, %d integer errors, %d refused as full\n", sizes.size(),
              seen[Outcome::Listed], seen[Outcome::Unchanged], seen[Outcome::NoInteger], seen[Outcome::TableFull]);
  // The sweep reached every outcome, and the campaign fits exactly up to the
  // last character of the window.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(largestListed, 33955u);
  EXPECT_EQ(smallestFull, 33956u);
}

}  // namespace
}  // namespace havenlicht
