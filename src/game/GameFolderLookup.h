#pragma once
#include <string>

namespace havenlicht {

class DriveSearch;

// The "Path" value of the game's App Paths entry (HKLM, key
// "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\1602.exe", 32-bit view) as stored, up to
// its first NUL; environment references are not expanded. Empty when the key
// or the value is missing or the value is empty. Opens the key for reading
// only and never creates it. Throws Error RegistryValueType when the value
// is not a string, RegistryValueRead when its data cannot be read.
std::wstring RegisteredGamePath();

// The game's folder, ending in a backslash, or empty when the game is not
// found: the registered path plus a backslash (not checked, not trimmed),
// else the folder of the first "1602.exe" the drive search meets. The search
// dispatches window messages while it runs.
std::wstring LocateGameFolder();
// The same with the caller's own search object (its roots decide where to look).
std::wstring LocateGameFolder(DriveSearch& fileFind);

}  // namespace havenlicht
