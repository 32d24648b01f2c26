/*
 * Answers a command line that starts no run. The help text is widened once and shown alone or
 * below a complaint; the request's quiet flag then decides between a message box and standard
 * output, where WriteLines splits the text at its line breaks.
 */
#include "app/Usage.h"

#include <string>

#include "app/ExitCode.h"
#include "ui/WindowTexts.h"
#include "win/LogText.h"
#include "win/MessageBox.h"
#include "win/StandardOutput.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

constexpr char kHelpCaption[] = "Hilfe";
// The literals break after \xFC where a letter such as f or c follows: it would be read as a
// further hex digit of the escape.
constexpr char kHelpText[] =
    "Havenlicht.exe ohne Schalter installiert die Kampagne aus seinem Ordner.\r\n"
    "\r\n"
    "/pruefen (auch /pr\xFC"
    "fen, /check): pr\xFC"
    "ft das Paket, ohne etwas zu \xE4ndern,\r\n"
    "und schreibt das Ergebnis in Havenlicht.log.\r\n"
    "/still (auch /quiet), nur mit /pruefen: zeigt kein Fenster und schreibt\r\n"
    "die Befunde und das Ergebnis in die Standardausgabe.\r\n"
    "/? (auch /hilfe, /help): zeigt diese Hilfe.\r\n"
    "\r\n"
    "R\xFC"
    "ckgabewerte der Pr\xFC"
    "fung: 0 installierbar, 1 installierbar mit Hinweisen,\r\n"
    "2 w\xFC"
    "rde abgelehnt oder misslingen, 3 Spiel nicht gefunden,\r\n"
    "4 Pr\xFC"
    "fung nicht m\xF6glich.";
constexpr char kUnknownSwitch[] = "Unbekannter Schalter: ";
constexpr char kQuietAlone[] = "Der Schalter /still gilt nur zusammen mit /pruefen.";

void WriteLines(const std::wstring& text) {
  win::StandardOutput output;
  // "a\r\n\r\nb" gives "a" at 0, an empty line at 3 and "b" at 5; then at is 8, past the size of
  // 6. With <=, an empty text still gives one empty line.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find(L"\r\n", at);
    if (end == std::wstring::npos) end = text.size();
    output.WriteLine(win::Utf8ForLog(text.substr(at, end - at)));
    at = end + 2;
  }
}

}  // namespace

int AnswerCommandLine(const StartRequest& request) {
  const std::wstring help = win::Widen(kHelpText);
  if (request.mode == StartMode::Help) {
    if (request.quiet)
      WriteLines(help);
    else
      win::ShowMessage(help, win::Widen(kHelpCaption), win::MessageIcon::Information);
    return static_cast<int>(ExitCode::Done);
  }
  // Any mode other than Help and UnknownSwitch gets the complaint about /still.
  const std::wstring complaint = request.mode == StartMode::UnknownSwitch
                                     ? win::Widen(kUnknownSwitch) + request.unknownSwitch
                                     : win::Widen(kQuietAlone);
  if (request.quiet)
    WriteLines(complaint + L"\r\n\r\n" + help);
  else
    win::ShowMessage(complaint + L"\r\n\r\n" + help, win::Widen(kCaptionError), win::MessageIcon::Error);
  return static_cast<int>(CheckExitCode::CheckFailed);
}

}  // namespace havenlicht
