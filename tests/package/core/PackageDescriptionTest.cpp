/*
 * Pins down how numbers in a profile are read and how a scene count is turned into rows. Text that
 * is no valid 32-bit integer gives no value at all, which keeps it apart from a written 0. The
 * profile rule differs from the plain integer rule in accepting a "0x" prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/IntegerText.h"
#include "package/core/PackageDescription.h"

namespace havenlicht {
namespace {

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value;
};

// Hexadecimal digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the
// smallest integer. Decimal text has to lie in the signed range: 2147483648 is refused. Leading
// blanks are skipped, but one trailing blank makes the text invalid.
TEST(ParseProfileIntegerTest, FollowsTheProfileIntegerRule) {
  const IntegerCase cases[] = {
      {"3", 3},
      {"   3", 3},
      {"+3", 3},
      {"0", 0},
      {"-1", -1},
      {"007", 7},
      {"0x1A", 26},
      {"0X1a", 26},
      {"$1a", 26},
      {"$1A", 26},
      {"0x0", 0},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7fffffff", INT32_MAX},
      {"$000000001", 1},  // leading zeros: the value still fits
      {"0xFFFFFFFF", -1},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"+2147483647", INT32_MAX},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0x", std::nullopt},  // two characters: not rewritten, "x" is no digit
      {"0X", std::nullopt},
      {"$", std::nullopt},
      {"-$3", std::nullopt},
      {"+$3", std::nullopt},
      {"$-3", std::nullopt},
      {"3 Szenen", std::nullopt},
      {"3 ", std::nullopt},
      {"3a", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"--3", std::nullopt},
      {"+-3", std::nullopt},
      {"\t3", std::nullopt},    // only blanks are skipped
      {" 0x1A", std::nullopt},  // the prefix is rewritten only at the very start
      {"0x 1A", std::nullopt},
      {"0x-1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$100000000", std::nullopt},
      {"0x100000000", std::nullopt},
      {"$1G", std::nullopt},
      {"3.0", std::nullopt},
      {"1E2", std::nullopt},
      {"0b1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseProfileInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseIntegerTest, LeavesAZeroXPrefixAlone) {
  // Only the profile reader rewrites "0x"; the plain rule knows "$" alone.
  EXPECT_EQ(ParseInteger("0x1A"), std::nullopt);
  // Without a prefix to rewrite, the two rules agree: $1A is 1 * 16 + 10 = 26 here too.
  EXPECT_EQ(ParseInteger("$1A"), 26);
  EXPECT_EQ(ParseInteger("-20"), -20);
  EXPECT_EQ(ParseInteger("1,4"), std::nullopt);
  EXPECT_EQ(ParseInteger("1.4"), std::nullopt);
}

TEST(SceneRowsTest, ClampsToTheFiveRows) {
  const struct {
    std::int32_t count;
    int rows;
  } cases[] = {
      {INT32_MIN, 0}, {-1, 0}, {0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 5}, {7, 5}, {INT32_MAX, 5},
  };
  // The extreme counts are included so that the clamping cannot rest on arithmetic that overflows.
  for (const auto& c : cases) EXPECT_EQ(SceneRows(c.count), c.rows) << c.count;
}

}  // namespace
}  // namespace havenlicht
