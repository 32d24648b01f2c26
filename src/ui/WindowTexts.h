#pragma once

namespace havenlicht {

// The texts of the program's windows and their messages, each once.
// Windows-1252 bytes, lines joined by CR LF.
inline constexpr char kWindowCaption[] = "Dadarivozivoridoduruz f\xFCr Anno 1602";
inline constexpr char kCaptionError[] = "Fehler";
inline constexpr char kCaptionNotice[] = "Hinweis";

// The intro window's game check.
inline constexpr char kGameNotFoundMessage[] =
    "Es konnte keine Installation des\r\n"
    "Spiels <Anno 1602> auf Ihrem System\r\n"
    "gefunden werden.\r\n"
    "\r\n"
    "Die Installation wird abgebrochen !";

inline constexpr char kGameVersionWarning[] =
    "Die gefundene Version des Spiels <Anno 1602> auf Ihrem System ist\r\n"
    "eventuell nicht geeignet f\xFCr das Spielen dieser Kampagne.\r\n"
    "\r\n"
    "Sie ben\xF6tigen in jedem Fall das Erg\xE4nzungsset des Spiels mit dem\r\n"
    "Namen <Neue Inseln, Neue Abenteuer> der Firma Sunflowers.!";

// The intro window's check: an installation that was cut off is undone or
// finished first. A message that names the journal is the part before the
// path and the part after it.
inline constexpr char kInstallationUndoneMessage[] =
    "Eine unterbrochene Installation wurde r\xFC"
    "ckg\xE4ngig gemacht.\r\n"
    "Sie k\xF6nnen die Installation erneut starten.";
inline constexpr char kInstallationFinishedMessage[] =
    "Eine unterbrochene Installation wurde abgeschlossen.\r\n"
    "Die Kampagne wurde erfolgreich installiert !";
// The journal said every scene was in place, but the game does not list
// the campaign completely: the game's side is tidied, the package kept.
inline constexpr char kInstallationUnconfirmedMessage[] =
    "Eine unterbrochene Installation konnte nicht abgeschlossen werden:\r\n"
    "die Kampagne ist nicht vollst\xE4ndig im Spiel.\r\n"
    "Das Paket wurde nicht ver\xE4ndert.";
// Another start holds the journal: its installation is going on.
inline constexpr char kInstallationRunningBefore[] = "Eine andere Installation l\xE4uft gerade\r\n(";
inline constexpr char kInstallationRunningAfter[] =
    ").\r\nBitte warten Sie, bis sie beendet ist, und starten Sie dieses Programm dann erneut.\r\n"
    "\r\n"
    "Die Installation wird abgebrochen !";
inline constexpr char kUnreadableJournalBefore[] = "Die Datei\r\n";
inline constexpr char kUnreadableJournalAfter[] =
    "\r\neiner unterbrochenen Installation kann nicht gelesen werden. Es wurde nichts ver\xE4ndert.\r\n"
    "\r\n"
    "Die Installation wird abgebrochen !";
inline constexpr char kStuckRecoveryBefore[] =
    "Eine unterbrochene Installation konnte nicht ganz r\xFC"
    "ckg\xE4ngig gemacht werden\r\n(";
inline constexpr char kStuckRecoveryAfter[] =
    ").\r\nBitte schlie\xDF"
    "en Sie Programme, die Dateien des Spiels ge\xF6"
    "ffnet haben,\r\n"
    "und starten Sie dieses Programm erneut.\r\n"
    "\r\n"
    "Die Installation wird abgebrochen !";

// The main window: what screen readers call a briefing button, followed by a
// blank and its scene's name ("Auftragstext Hafen").
inline constexpr char kBriefingButtonName[] = "Auftragstext";

// The main window: the package check and the installation.
inline constexpr char kGameMissingMessage[] = "Es konnte keine Anno 1602 Installation gefunden werden !\r\n\r\n";
inline constexpr char kPackageDamagedMessage[] =
    "Das Package ist besch\xE4"
    "digt ! Eine Installation ist nicht m\xF6glich !";
inline constexpr char kAlreadyInstalledMessage[] =
    "Eine Kampagne mit diesem Namen existiert bereits.\r\n"
    "Sie k\xF6nnen mit der Installation nicht fortfahren !\r\n";
inline constexpr char kFileSystemErrorMessage[] = "Es ist ein Fehler im Dateisystem aufgetreten\r\n\r\n";
inline constexpr char kInstalledMessage[] = "Die Kampagne wurde erfolgreich installiert !\r\n\r\n";
// Before an installation into the user's VirtualStore, where the game's
// folder may not be written.
inline constexpr char kThisUserOnlyNotice[] =
    "Der Ordner des Spiels <Anno 1602> darf nur mit Administratorrechten\r\n"
    "ge\xE4ndert werden. Die Kampagne wird deshalb nur f\xFCr diesen\r\n"
    "Windows-Benutzer installiert.\r\n"
    "\r\n"
    "Wenn Sie das Programm als Administrator starten, wird die Kampagne\r\n"
    "f\xFCr alle Benutzer installiert.";

}  // namespace havenlicht
