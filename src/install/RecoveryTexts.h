#pragma once
#include <string>

namespace havenlicht {

// What the start-up tells the player about an interrupted installation.
// Windows-1252 bytes, lines joined by CR LF.
inline constexpr char kInstallationUndoneMessage[] =
    "Eine unterbrochene Installation wurde r\xFC"
    "ckg\xE4ngig gemacht.\r\n"
    "Sie k\xF6nnen die Installation erneut starten.";

inline constexpr char kInstallationFinishedMessage[] =
    "Eine unterbrochene Installation wurde abgeschlossen.\r\n"
    "Die Kampagne wurde erfolgreich installiert !";

// The journal names the file, so the player (or whoever helps) can find it.
inline std::string UnreadableJournalMessage(const std::string& journalPath) {
  return "Die Datei\r\n" + journalPath +
         "\r\neiner unterbrochenen Installation kann nicht gelesen werden. Es wurde nichts ver\xE4ndert.\r\n"
         "\r\n"
         "Die Installation wird abgebrochen !";
}

inline std::string StuckRecoveryMessage(const std::string& journalPath) {
  return "Eine unterbrochene Installation konnte nicht ganz r\xFC"
         "ckg\xE4ngig gemacht werden\r\n(" +
         journalPath +
         ").\r\nBitte schlie\xDF"
         "en Sie Programme, die Dateien des Spiels ge\xF6"
         "ffnet haben,\r\n"
         "und starten Sie dieses Programm erneut.\r\n"
         "\r\n"
         "Die Installation wird abgebrochen !";
}

// An installation was started while the journal of an earlier one is there.
inline std::string PendingJournalMessage(const std::string& journalPath) {
  return "Eine fr\xFC"
         "here Installation ist noch nicht abgeschlossen (" +
         journalPath + "). Bitte starten Sie das Programm erneut";
}

}  // namespace havenlicht
