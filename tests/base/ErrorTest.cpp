/*
 * Pins the German texts of I/O error codes and the rule that adds a full stop to a reported text.
 * Both compare Windows-1252 bytes, not characters.
 */
#include "base/Error.h"

#include <gtest/gtest.h>

namespace havenlicht {
namespace {

TEST(InOutErrorTest, TextsFollowTheCodeTable) {
  // Codes without a text of their own, here 32 and 112, fall back to the number.
  const struct { unsigned long code; const char* text; } cases[] = {
      {2, "Datei nicht gefunden"},
      {3, "Ung\xFCltiger Dateiname"},
      {4, "Zu viele Dateien ge\xF6" "ffnet"},
      {5, "Dateizugriff verweigert"},
      {100, "Lesen nach Dateiende (EOF)"},
      {101, "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft"},
      {106, "Ung\xFCltige numerische Eingabe"},
      {32, "I/O-Fehler 32"},
      {112, "I/O-Fehler 112"},
  };
  for (const auto& c : cases) {
    InOutError error(c.code);
    EXPECT_EQ(error.what(), std::string(c.text)) << c.code;
    EXPECT_EQ(error.Code(), c.code);
  }
}

TEST(ErrorReportTextTest, FullStopOnlyAfterCharactersAboveTheDot) {
  EXPECT_EQ(ErrorReportText("Dateizugriff verweigert"), "Dateizugriff verweigert.");
  EXPECT_EQ(ErrorReportText("I/O-Fehler 32"), "I/O-Fehler 32.");  // '2' comes after '.'
  EXPECT_EQ(ErrorReportText("Ende."), "Ende.");
  EXPECT_EQ(ErrorReportText("Ende!"), "Ende!");                 // '!' comes before '.'
  EXPECT_EQ(ErrorReportText("Pfad -"), "Pfad -");               // '-' comes before '.'
  EXPECT_EQ(ErrorReportText("Pfad/"), "Pfad/.");                // '/' comes after '.'
  EXPECT_EQ(ErrorReportText("Stra\xDF" "e"), "Stra\xDF" "e.");
  // The last byte has to be compared unsigned: as a signed char, 0xE4 is -28, which would sort
  // before '.' (46) and lose the full stop.
  EXPECT_EQ(ErrorReportText("\xE4"), "\xE4.");                   // bytes above 127 too
  EXPECT_EQ(ErrorReportText(""), "");
}

}  // namespace
}  // namespace havenlicht
