#pragma once

namespace havenlicht {

// The game the program installs into, and the texts of the game check.
// Windows-1252 bytes, lines joined by CR LF.
inline constexpr char kGameExecutable[] = "1602.exe";
inline constexpr char kExpectedGameVersion[] = "1, 0, 0, 5";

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

// The registry value "Path" of the game's App Paths entry could not be used.
inline constexpr char kRegistryValueTypeError[] = "Ung\xFCltiger Datentyp f\xFCr 'Path'";
inline constexpr char kRegistryValueReadError[] = "Fehler beim Lesen der Daten f\xFCr 'Path'";

}  // namespace havenlicht
