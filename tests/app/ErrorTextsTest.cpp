/*
 * Checks the texts an error is shown with: ErrorMessage turns an exception into wide text, and
 * ErrorReportText adds a closing full stop where one is due. Expected texts with umlauts are
 * written as Windows-1252 bytes and widened by Cp1252 before they are compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/ErrorTexts.h"
#include "base/Error.h"
#include "win/Text.h"

namespace havenlicht {
namespace {

std::wstring Cp1252(const std::string& text) { return win::Widen(text); }

// Codes with a text of their own give that text; 32 and 112 stand for the fallback, which shows
// the bare number.
TEST(ErrorMessageTest, InputOutputTextsFollowTheCodeTable) {
  const struct {
    unsigned long code;
    const char* text;
  } cases[] = {
      {2, "Datei nicht gefunden"},
      {3, "Ung\xFCltiger Dateiname"},
      {4,
       "Zu viele Dateien ge\xF6"
       "ffnet"},
      {5, "Dateizugriff verweigert"},
      {100, "Lesen nach Dateiende (EOF)"},
      {101, "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft"},
      {106, "Ung\xFCltige numerische Eingabe"},
      {32, "I/O-Fehler 32"},
      {112, "I/O-Fehler 112"},
  };
  for (const auto& c : cases) {
    InOutError error(c.code);
    EXPECT_EQ(ErrorMessage(error), Cp1252(c.text)) << c.code;
    EXPECT_EQ(error.Code(), c.code);
  }
}

TEST(ErrorMessageTest, KindsCarryTheirPathOrDataIntoTheText) {
  // A path outside every code page stays whole; the game's data (1252) is
  // converted by its own code page.
  const std::wstring path = L"C:\\Pakete\\\u30AD\u30E3\u30F3\u30DA\u30FC\u30F3 \U0001F30A\\Nordmeer0.szs";
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::FileNotOpened, path)), L"Datei " + path +
                                                                     Cp1252(" kann nicht ge\xF6"
                                                                            "ffnet werden"));
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::FileNotCreated, path)), L"Datei " + path + L" kann nicht erstellt werden");
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::NotAnInteger, std::string("1,4"))),
            Cp1252("'1,4' ist kein g\xFCltiger Integerwert"));
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::PictureMissing, 999)), L"Bild 999 fehlt im Programm");
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::PendingJournal, path)), Cp1252("Eine fr\xFC"
                                                                         "here Installation ist noch nicht "
                                                                         "abgeschlossen (") +
                                                                      path +
                                                                      L"). Bitte starten Sie das Programm erneut");
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::StreamRead)), L"Stream-Lesefehler");
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::StreamWrite)), L"Stream-Write-Fehler");
  // The name 'Path' is part of the fixed text here: the error is built without any data.
  EXPECT_EQ(ErrorMessage(Error(ErrorKind::RegistryValueType)), Cp1252("Ung\xFCltiger Datentyp f\xFCr 'Path'"));
  // An exception that is not the program's own Error shows its what() text.
  EXPECT_EQ(ErrorMessage(std::runtime_error("anders")), L"anders");
}

// The last character decides by its code: '2' (0x32) and '/' (0x2F) lie above '.' (0x2E) and get a
// full stop, '-' (0x2D) and '!' (0x21) do not. The umlaut row needs an unsigned comparison, since
// \xE4 is negative as a signed char. An empty message has no last character and stays empty.
TEST(ErrorReportTextTest, FullStopOnlyAfterCharactersAboveTheDot) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Dateizugriff verweigert", "Dateizugriff verweigert."},
      {"I/O-Fehler 32", "I/O-Fehler 32."},  // '2' comes after '.'
      {"Ende.", "Ende."},
      {"Ende!", "Ende!"},    // '!' comes before '.'
      {"Pfad -", "Pfad -"},  // '-' comes before '.'
      {"Pfad/", "Pfad/."},   // '/' comes after '.'
      {"Stra\xDF"
       "e",
       "Stra\xDF"
       "e."},
      {"\xE4", "\xE4."},  // characters above 127 too
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorReportText(Cp1252(c.message)), Cp1252(c.shown)) << c.message;
  // On Windows this character is a surrogate pair; its last unit, 0xDF0A, lies above '.', so the
  // full stop follows the whole pair.
  EXPECT_EQ(ErrorReportText(L"\U0001F30A"), L"\U0001F30A.");
}

}  // namespace
}  // namespace havenlicht
