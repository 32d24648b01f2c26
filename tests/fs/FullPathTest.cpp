// The full form of a path: resolved as the system does, also past MAX_PATH
// up to the system's longest path, and nothing longer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fs/ByPath.h"
#include "support/PathText.h"

namespace havenlicht::fs {
namespace {

// "C:\" and folders of 100 characters up to exactly `length` characters.
std::wstring PathOfLength(std::size_t length) {
  std::wstring path = L"C:\\";
  while (path.size() < length) {
    // Only a remainder of 102 or more takes a folder and its backslash, so at least one character
    // is left for the last name and the path does not end in a backslash. For 259 the size goes 3,
    // 104, 205, then 54 of b.
    const std::size_t left = length - path.size();
    path += left > 101 ? std::wstring(100, L'a') + L'\\' : std::wstring(left, L'b');
  }
  return path;
}

struct FullPathCase {
  const char* name;
  std::wstring path;
  // Empty where no full form is expected.
  std::optional<std::wstring> full;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const FullPathCase& c, std::ostream* out) { *out << c.name; }

class FullPathTest : public testing::TestWithParam<FullPathCase> {};

TEST_P(FullPathTest, IsTheSystemsFullForm) {
  const std::optional<std::wstring> full = FullPathName(GetParam().path);
  // Stops on a mismatch, so a result below means the expected value is there too and both can be
  // dereferenced.
  ASSERT_EQ(full.has_value(), GetParam().full.has_value());
  if (full) {
    EXPECT_TRUE(*full == *GetParam().full) << test::NarrowPath(*full);
  }
}

// MAX_PATH (260) counts the closing null, so 259 characters still fit and 260 are the first that
// do not. The case names become part of the test names and must be unique, without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Paths, FullPathTest,
    testing::Values(FullPathCase{"DotsResolved", L"C:\\Spiel\\.\\Szenes\\..\\text.cod", L"C:\\Spiel\\text.cod"},
                    FullPathCase{"SlashesTurned", L"C:/Spiel/Szenes/", L"C:\\Spiel\\Szenes\\"},
                    FullPathCase{"LongPrefixTaken", L"\\\\?\\C:\\Spiel\\text.cod", L"C:\\Spiel\\text.cod"},
                    FullPathCase{"UncPrefixTaken", L"\\\\?\\UNC\\server\\share\\text.cod",
                                 L"\\\\server\\share\\text.cod"},
                    FullPathCase{"Empty", L"", std::nullopt},
                    FullPathCase{"JustUnderMaxPath", PathOfLength(259), PathOfLength(259)},
                    FullPathCase{"JustOverMaxPath", PathOfLength(260), PathOfLength(260)},
                    FullPathCase{"FarOverMaxPath", PathOfLength(1000), PathOfLength(1000)},
                    FullPathCase{"TheLongestPath", PathOfLength(32767), PathOfLength(32767)},
                    FullPathCase{"LongerThanAnyPath", PathOfLength(32768), std::nullopt}),
    [](const testing::TestParamInfo<FullPathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace havenlicht::fs
