// Game tables of every size from empty to longer than the 34001-character
// window, through decode, registration and encode as an installation runs
// them: each either lists the campaign (five lines more, nothing else
// changed) or stops with a clear message and leaves the table as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "support/Files.h"
#include "support/GameFixture.h"
#include "texttable/RegisterCampaign.h"
#include "texttable/TextTableFile.h"
#include "texttable/core/CampaignRegistration.h"
#include "texttable/core/TextTableCodec.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

const std::array<std::string, 5> kNames = {"Die Robbeninsel", " Nebel ", "", "Der lange Winter", ""};
constexpr size_t kLongest = 40000;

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
std::set<size_t> Sizes(const std::string& plain, size_t lastFit) {
  std::set<size_t> sizes;
  for (size_t size = 0; size <= kLongest; size += 997) sizes.insert(size);
  auto around = [&](size_t edge, size_t reach) {
    for (size_t size = edge > reach ? edge - reach : 0; size <= std::min(edge + reach, kLongest); ++size)
      sizes.insert(size);
  };
  around(0, 12);
  around(plain.find("[KAMPAGNE]") + 10, 4);  // the marker complete or cut
  around(plain.find("[FIGKIND]") + 9, 4);
  around(lastFit, 12);                       // the campaign just fits or not
  around(kTextTableLength, 12);              // the window's end
  around(kLongest, 0);
  return sizes;
}

enum class Outcome { Listed, Unchanged, NoInteger, TableFull };

struct Expectation {
  Outcome outcome;
  std::string table;  // the encoded table afterwards
};

// What registration must make of a table: the block of five trimmed names
// in front of the line two above the first "[FIGKIND]" line.
Expectation Expect(const std::string& encoded) {
  const std::string plain = TranscodeTable(encoded);
  std::vector<std::string> lines = SplitLines(plain);
  auto find = [&](const char* marker) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& line) { return line.find(marker) != std::string::npos; });
  };
  if (find("[FIGKIND]") == lines.end()) {
    // Nothing to insert: fine only while "[KAMPAGNE]" is missing too (t = k = 0).
    if (find("[KAMPAGNE]") != lines.end()) return {Outcome::NoInteger, encoded};
    return {Outcome::Unchanged, TranscodeTable(JoinLines(lines))};
  }
  const auto at = find("[FIGKIND]") - 2;
  std::vector<std::string> block;
  for (const auto& name : kNames) block.push_back(TrimControls(name));
  lines.insert(at, block.begin(), block.end());
  const std::string listed = JoinLines(lines);
  if (PlainContentLength(listed) > kTextTableLength) return {Outcome::TableFull, encoded};
  return {Outcome::Listed, TranscodeTable(listed)};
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
  size_t inserted = 0;
  for (const auto& name : kNames) inserted += TrimControls(name).size() + 2;
  const std::set<size_t> sizes = Sizes(plain, kTextTableLength - inserted);

  const std::regex noInteger("'-?[0-9]+[.,][0-9]+' ist kein g\xFCltiger Integerwert");
  const std::string tableFull = "Die Texttabelle des Spiels ist voll: die Kampagne kann nicht eingetragen werden";
  std::map<Outcome, int> seen;
  size_t largestListed = 0, smallestFull = kLongest + 1;
  for (size_t size : sizes) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    test::TempFolder game("game");
    const std::string encoded = test::EncodeTextTable(plain.substr(0, size));
    test::WriteBytes(game / "text.cod", encoded);
    const Expectation expected = Expect(encoded);
    ++seen[expected.outcome];

    const std::string error = Transcribe(game);
    switch (expected.outcome) {
      case Outcome::Listed:
      case Outcome::Unchanged:
        EXPECT_EQ(error, "");
        largestListed = std::max(largestListed, expected.outcome == Outcome::Listed ? size : 0);
        break;
      case Outcome::NoInteger: EXPECT_TRUE(std::regex_match(error, noInteger)) << error; break;
      case Outcome::TableFull:
        EXPECT_EQ(error, tableFull);
        smallestFull = std::min(smallestFull, size);
        break;
    }
    EXPECT_TRUE(test::ReadBytes(game / "text.cod") == expected.table);
  }
  std::printf("[ sizes ] %zu sizes: %d listed, %d unchanged, %d integer errors, %d refused as full\n", sizes.size(),
              seen[Outcome::Listed], seen[Outcome::Unchanged], seen[Outcome::NoInteger], seen[Outcome::TableFull]);
  // The sweep reached every outcome, and the campaign fits exactly up to the
  // last character of the window.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(largestListed, kTextTableLength - inserted);
  EXPECT_EQ(smallestFull, largestListed + 1);
}

}  // namespace
}  // namespace havenlicht
