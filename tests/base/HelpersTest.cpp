/*
 * Checks small helpers that share no state: ASCII case folding, scene digits, the folder part of a
 * path, UTF-8 decoding and the progress values of the scenes. Most cases sit right at a limit,
 * where a range check that is off by one or a locale-dependent function would give another result.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/AsciiCase.h"
#include "base/GameFiles.h"
#include "base/Paths.h"
#include "base/Utf8.h"
#include "package/core/SceneLayout.h"

namespace havenlicht {
namespace {

// '@', '[', '`' and '{' are the direct neighbours of A, Z, a and z, so a range one too wide shows
// up here.
TEST(AsciiCaseTest, OnlyTheLettersAToZAreFolded) {
  const struct {
    char in;
    char out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'}, {'Z', 'Z'},       {'@', '@'},
               {'[', '['}, {'`', '`'}, {'{', '{'}, {'0', '0'}, {'\xE4', '\xE4'}, {'\xFF', '\xFF'}};
  for (const auto& c : cases) EXPECT_EQ(FoldAsciiCase(c.in), c.out) << static_cast<int>(c.in);
  // Wide characters: the German and Cyrillic small letters stay as they are.
  EXPECT_EQ(FoldAsciiCase(L'e'), L'E');
  EXPECT_EQ(FoldAsciiCase(L'\x00E4'), L'\x00E4');
  EXPECT_EQ(FoldAsciiCase(L'\x0430'), L'\x0430');
}

TEST(AsciiCaseTest, EqualIgnoringAsciiCaseFoldsOnlyAToZ) {
  const struct {
    std::string_view a;
    std::string_view b;
    bool equal;
  } cases[] = {
      {"Kampagnenname", "KAMPAGNENNAME", true},
      {"szenes", "Szenes", true},
      {"", "", true},
      {"a", "", false},
      {"\xE4", "\xC4", false},
      {"@[`{", "@[`{", true},
      {"Name", "Namen", false},
      {"CONIN$", "conin$", true},
      {"i", "I", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  // Characters of another width against bytes: a byte as its Latin-1 character.
  EXPECT_TRUE(EqualIgnoringAsciiCase(std::u32string_view(U"Verfasser"), std::string_view("VERFASSER")));
  EXPECT_TRUE(EqualIgnoringAsciiCase(std::u32string_view(U"\u00E4x"), std::string_view("\xE4X")));
  EXPECT_FALSE(EqualIgnoringAsciiCase(std::u32string_view(U"\u00C4"), std::string_view("\xE4")));
  EXPECT_FALSE(EqualIgnoringAsciiCase(std::u32string_view(U"\u0130"), std::string_view("i")));
}

TEST(GameFilesTest, SceneDigitsZeroToFour) {
  EXPECT_EQ(SceneDigit(0), '0');
  EXPECT_EQ(SceneDigit(4), '4');
  for (char c : {'0', '1', '2', '3', '4'}) EXPECT_TRUE(IsSceneDigit(c)) << c;
  // '/' comes directly before '0', and '5' directly after the last scene digit.
  for (char c : {'5', '9', '/', 'a', '\0'}) EXPECT_FALSE(IsSceneDigit(c)) << c;
}

// The separator stays on the result, so a file name can be appended directly. Without a separator
// the folder is empty.
TEST(PathsTest, TheFolderOfAPathEndsAtItsLastSeparator) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
  } cases[] = {
      {L"C:\\1602.exe", L"C:\\"},
      {L"D:\\Spiele\\Anno 1602\\1602.exe", L"D:\\Spiele\\Anno 1602\\"},
      {L"D:\\Spiele\\Anno 1602\\", L"D:\\Spiele\\Anno 1602\\"},
      {L"C:/Paket/Havenlicht.exe", L"C:/Paket/"},
      {L"\\\\server\\share\\x.exe", L"\\\\server\\share\\"},
      {L"1602.exe", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
  // Narrow paths by the same rule.
  EXPECT_EQ(FolderOfPath(std::string("C:\\Paket\\Havenlicht.exe")), "C:\\Paket\\");
  EXPECT_EQ(FolderOfPath(std::string("Havenlicht.exe")), "");
}

TEST(Utf8Test, DecodeGivesTheCharacters) {
  const struct {
    std::string utf8;
    std::u32string characters;
  } cases[] = {
      {"", U""},
      {"Kampagne", U"Kampagne"},
      {"S\xC3\xBC!", U"S\u00FC!"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x8C\x8A", U"\U0001F30A"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.utf8), c.characters) << c.utf8;
  // In order: a lone continuation byte, a cut-off sequence, an overlong '/', the surrogate U+D800,
  // a value just above U+10FFFF, and a five-byte form.
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(DecodeUtf8(bad).has_value()) << bad;
}

TEST(SceneLayoutTest, ProgressAfterEachScene) {
  // The first scene ends at 3000 and each further one adds 1000, so scene 4 ends at 3000 + 4 *
  // 1000 = 7000.
  const int expected[] = {3000, 4000, 5000, 6000, 7000};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(ProgressAfterScene(n), expected[n]) << n;
}

}  // namespace
}  // namespace havenlicht
