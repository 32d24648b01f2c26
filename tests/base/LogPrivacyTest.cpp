// The log's paths with the player's folders as placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/LogPrivacy.h"

namespace havenlicht {
namespace {

TEST(LogPrivacyTest, WritesThePlayersFoldersAsTheirPlaceholders) {
  const std::vector<FolderAlias> folders = {
      {"C:\\Users\\Anna", "%USERPROFILE%"},
      {"C:\\Users\\Anna\\AppData\\Local\\Temp\\", "%TEMP%"},
      {"Z:\\home\\anna", "%HOME%"},
  };
  const struct {
    const char* line;
    const char* masked;
  } cases[] = {
      {"program folder: C:\\Users\\Anna\\Downloads\\Nordmeer\\",
       "program folder: %USERPROFILE%\\Downloads\\Nordmeer\\"},
      // The longest folder that fits wins.
      {"log written to C:\\Users\\Anna\\AppData\\Local\\Temp\\Havenlicht.log", "log written to %TEMP%\\Havenlicht.log"},
      {"C:\\Users\\Anna\\AppData\\Local\\Tempo\\x", "%USERPROFILE%\\AppData\\Local\\Tempo\\x"},
      // Any letter case of A to Z, as Windows compares names.
      {"c:\\USERS\\anna\\x.ini", "%USERPROFILE%\\x.ini"},
      // Every place in the line, and the folder itself at the line's end.
      {"copied C:\\Users\\Anna\\a to C:\\Users\\Anna\\b", "copied %USERPROFILE%\\a to %USERPROFILE%\\b"},
      {"profile: C:\\Users\\Anna", "profile: %USERPROFILE%"},
      {"\"C:\\Users\\Anna\" quoted", "\"%USERPROFILE%\" quoted"},
      {"C:\\Users\\Anna: error 5", "%USERPROFILE%: error 5"},
      {"\\\\?\\C:\\Users\\Anna\\x", "\\\\?\\%USERPROFILE%\\x"},
      {"Z:\\home\\anna\\Spiele\\Anno 1602\\", "%HOME%\\Spiele\\Anno 1602\\"},
      // Only a whole folder: another user's folder whose name begins alike stays.
      {"C:\\Users\\Annabel\\x", "C:\\Users\\Annabel\\x"},
      {"C:\\Users\\Anna Lena\\x", "C:\\Users\\Anna Lena\\x"},
      {"D:\\Users\\Anna\\x", "D:\\Users\\Anna\\x"},
      {"no path here", "no path here"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskFolders(c.line, folders), c.masked) << c.line;
}

TEST(LogPrivacyTest, LettersBeyondAsciiMatchExactlyAndAShortFolderNever) {
  const std::vector<FolderAlias> folders = {
      {"C:\\U\xC5\xBCytkownicy\\\xC5\x81ukasz\\", "%USERPROFILE%"},  // Użytkownicy\Łukasz, UTF-8
      {"C:\\", "%ROOT%"},
      {"", "%EMPTY%"},
  };
  EXPECT_EQ(MaskFolders("C:\\U\xC5\xBCytkownicy\\\xC5\x81ukasz\\Pobrane", folders), "%USERPROFILE%\\Pobrane");
  // ł is not Ł: only A to Z fold.
  EXPECT_EQ(MaskFolders("C:\\U\xC5\xBCytkownicy\\\xC5\x82ukasz\\Pobrane", folders),
            "C:\\U\xC5\xBCytkownicy\\\xC5\x82ukasz\\Pobrane");
  EXPECT_EQ(MaskFolders("C:\\Spiele\\Anno", folders), "C:\\Spiele\\Anno");
  EXPECT_EQ(MaskFolders("C:\\Users\\Anna", {}), "C:\\Users\\Anna");
}

}  // namespace
}  // namespace havenlicht
