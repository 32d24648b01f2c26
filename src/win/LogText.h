#pragma once
#include <exception>
#include <string>

namespace havenlicht::win {

// Pieces of Havenlicht.log's lines (base/Log.h) that come from the system.

// UTF-16 text (a path, a system text) as the log writes it: UTF-8, exactly;
// what is not well-formed UTF-16 becomes '?'.
std::string Utf8ForLog(const std::wstring& text);

// A Win32 error code with the system's own text for it (FormatMessageW, in
// the system's language): "32 (The process cannot access the file ...)".
std::string SystemErrorText(unsigned long code);

// An exception as the log names it: a failure of the file layer with the
// operation, the whole path of its file, the system's code and text and how
// long was waited; the program's other errors with their kind, code and
// path; anything else by its own text.
std::string DescribeFailure(const std::exception& error);

// A pause for a file another program holds, as the log says it.
std::string HeldFileWaitText(const std::wstring& path, unsigned long code, unsigned pauseMs, unsigned waitedMs);

}  // namespace havenlicht::win
