#pragma once
#include <string>

namespace havenlicht::win {

// The program's texts are Windows-1252 bytes. These convert explicitly with
// code page 1252, so the program reads the same on every Windows locale.
std::wstring Widen(const std::string& cp1252);
std::string Narrow(const std::wstring& wide);

}  // namespace havenlicht::win
