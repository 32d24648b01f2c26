/*
 * Builds the German message for an exception and shows it in the error box. ErrorMessage sends the
 * program's own Error through KindText, which hands file errors on to InOutText, and takes what()
 * from anything else; ErrorReportText then settles the final full stop. Everything is UTF-16 by
 * the time the pieces are joined, and ShowErrorReport runs the whole chain after writing the log
 * entry.
 */
#include "app/ErrorTexts.h"

#include "base/Error.h"
#include "base/Log.h"
#include "package/core/SceneLayout.h"
#include "win/LogText.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The program's texts are Windows-1252 bytes; each becomes UTF-16 by that
// code page's own table.
std::wstring Text(const std::string& cp1252) { return win::Widen(cp1252); }

// A code without a text of its own still shows its number: 103 gives "I/O-Fehler 103".
std::wstring InOutText(unsigned long code) {
  switch (code) {
    case 2:
      return Text("Datei nicht gefunden");
    case 3:
      return Text("Ung\xFCltiger Dateiname");
    case 4:
      return Text(
          "Zu viele Dateien ge\xF6"
          "ffnet");
    case 5:
      return Text("Dateizugriff verweigert");
    case 100:
      return Text("Lesen nach Dateiende (EOF)");
    case 101:
      return Text("Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft");
    case 106:
      return Text("Ung\xFCltige numerische Eingabe");
    default:
      return Text("I/O-Fehler " + std::to_string(code));
  }
}

std::wstring KindText(const Error& error) {
  switch (error.Kind()) {
    case ErrorKind::InOut:
      return InOutText(error.Code());
    case ErrorKind::FileNotOpened:
      // The path is joined as UTF-16 and does not pass through Text, so characters outside
      // Windows-1252 survive in it.
      return Text("Datei ") + error.Path() +
             Text(
                 " kann nicht ge\xF6"
                 "ffnet werden");
    case ErrorKind::FileNotCreated:
      return Text("Datei ") + error.Path() + Text(" kann nicht erstellt werden");
    case ErrorKind::StreamRead:
      return Text("Stream-Lesefehler");
    case ErrorKind::StreamWrite:
      return Text("Stream-Write-Fehler");
    case ErrorKind::NotAnInteger:
      // The offending text is joined before the conversion, so its bytes are read as Windows-1252
      // too.
      return Text("'" + error.Text() + "' ist kein g\xFCltiger Integerwert");
    case ErrorKind::TextTableFull:
      return Text("Die Texttabelle des Spiels ist voll: die Kampagne kann nicht eingetragen werden");
    case ErrorKind::SampleTooShort:
      // The std::string makes the first + a string concatenation rather than an addition of two
      // character pointers.
      return Text(std::string("Die Beispielszene ") + kSampleSceneName + " ist k\xFCrzer als 24 Bytes");
    case ErrorKind::RegistryValueType:
      return Text("Ung\xFCltiger Datentyp f\xFCr 'Path'");
    case ErrorKind::RegistryValueRead:
      return Text("Fehler beim Lesen der Daten f\xFCr 'Path'");
    case ErrorKind::WindowClass:
      return Text("Fensterklasse kann nicht registriert werden");
    case ErrorKind::WindowNotCreated:
      return Text("Fenster kann nicht erzeugt werden");
    case ErrorKind::FontNotCreated:
      return Text("Schriftart kann nicht erzeugt werden");
    case ErrorKind::DrawingSurface:
      return Text(
          "Zeichenfl\xE4"
          "che kann nicht erzeugt werden");
    case ErrorKind::PictureUnreadable:
      return Text("Bild kann nicht gelesen werden");
    case ErrorKind::PictureMissing:
      // Code carries the picture's number for this kind, not an I/O code.
      return Text("Bild " + std::to_string(error.Code()) + " fehlt im Programm");
    case ErrorKind::PendingJournal:
      return Text(
                 "Eine fr\xFC"
                 "here Installation ist noch nicht abgeschlossen (") +
             error.Path() + Text("). Bitte starten Sie das Programm erneut");
  }
  // Reached by a kind without a case above, which then shows the exception's own text.
  return Text(error.what());
}

}  // namespace

std::wstring ErrorMessage(const std::exception& error) {
  // The pointer form of the cast gives null for a foreign exception instead of throwing, which
  // leads to the plain what() below.
  if (const auto* known = dynamic_cast<const Error*>(&error)) return KindText(*known);
  return Text(error.what());
}

std::wstring ErrorReportText(const std::wstring& message) {
  // The empty test must come first, as back() on an empty string is undefined. Letters and digits
  // sort after '.', so "fehlt" becomes "fehlt."; a final '.' or ')' sorts no higher and stays as
  // it is, as in "(EOF)".
  if (!message.empty() && message.back() > L'.') return message + L".";
  return message;
}

void ShowErrorReport(const std::exception& error) {
  // Logged before the box opens, so the entry is there even while the box waits for the player.
  LogFact("error reported: " + win::DescribeFailure(error));
  win::ShowMessage(ErrorReportText(ErrorMessage(error)), Text(kApplicationTitle), win::MessageIcon::Error);
}

}  // namespace havenlicht
