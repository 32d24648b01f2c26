// The one path comparison: as the file system matches names, ignoring case
// beyond A to Z, and resolving nothing.
#include <gtest/gtest.h>

#include <string>

#include "fs/ByPath.h"
#include "support/PathText.h"

namespace havenlicht::fs {
namespace {

TEST(SamePathTest, IgnoresCaseAsTheFileSystemDoesAndNothingElse) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\Spiele\\Anno 1602\\", "c:\\SPIELE\\anno 1602\\", true},
      {"C:\\Spiele\\M\xFChle", "C:\\SPIELE\\M\xDCHLE", true},  // beyond A to Z: ü and Ü
      {"C:\\\xD0\xB8\xD0\xB3\xD1\x80\xD1\x8B", "C:\\\xD0\x98\xD0\x93\xD0\xA0\xD0\xAB", true},  // Cyrillic
      {"", "", true},
      {"C:\\Spiele", "C:\\Spiele\\", false},  // a trailing backslash makes another text
      {"C:\\Spiele\\a", "C:/Spiele/a", false},
      {"C:\\PROGRA~1", "C:\\Program Files", false},
      {"C:\\Spiele\\..\\x", "C:\\x", false},
      {"Stra\xDF"
       "e",
       "STRASSE", false},  // no expansion: one character against two
      {"a", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SamePath(test::WidePath(c.a), test::WidePath(c.b)), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SamePath(test::WidePath(c.b), test::WidePath(c.a)), c.same) << c.b << " / " << c.a;
  }
}

TEST(SamePathTest, StartsWithComparesTheLeadingPartOnly) {
  EXPECT_TRUE(PathStartsWith(L"C:\\Program Files\\Anno", L"c:\\program files"));
  EXPECT_TRUE(PathStartsWith(L"C:\\Program Files", L"C:\\PROGRAM FILES"));
  EXPECT_TRUE(PathStartsWith(L"C:\\x", L""));
  EXPECT_FALSE(PathStartsWith(L"C:\\Program", L"C:\\Program Files"));
  EXPECT_FALSE(PathStartsWith(L"D:\\Program Files", L"C:\\Program Files"));
}

}  // namespace
}  // namespace havenlicht::fs
