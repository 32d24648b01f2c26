#pragma once
#include <optional>
#include <string>

namespace havenlicht::win {

// The program's and the game's texts are Windows-1252 bytes; the system's
// wide calls take UTF-16. These convert by the code page's own table, never
// through the system's code page, so the program reads the same on every
// Windows locale.
std::wstring Widen(const std::string& cp1252);
// Characters that Windows-1252 lacks become '?'.
std::string Narrow(const std::wstring& wide);
// nullopt when a character has no byte in Windows-1252.
std::optional<std::string> NarrowExactly(const std::wstring& wide);

// A path as UTF-8 text and back, exactly (base/Utf8.h); nullopt for a path
// that is not well-formed UTF-16, or for bytes that are not UTF-8.
std::optional<std::string> PathToUtf8(const std::wstring& path);
std::optional<std::wstring> PathFromUtf8(const std::string& utf8);

}  // namespace havenlicht::win
