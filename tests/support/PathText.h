#pragma once
#include <string>

namespace havenlicht::test {

// Paths in the test fixtures are 8-bit strings in which each valid UTF-8
// sequence of two to four bytes stands for its character and every other
// byte for its Windows-1252 character. So the game's names (Windows-1252,
// "K\xFCstenfahrt") and folders no 8-bit code page holds (UTF-8 literals,
// "C:\\Игры\\Anno 1602") join into one path. A run of Windows-1252 bytes
// that happens to be valid UTF-8 ("\xC3\xBC") would read as UTF-8; no test
// uses one.
std::wstring WidePath(const std::string& path);
// The reverse: a character with a Windows-1252 byte becomes that byte, any
// other its UTF-8 sequence.
std::string NarrowPath(const std::wstring& path);

}  // namespace havenlicht::test
