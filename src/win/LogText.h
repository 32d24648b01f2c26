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

// An exception as the log names it: the program's error with its system
// code and text, and the path it names, or the exception's own text.
std::string DescribeFailure(const std::exception& error);

// Records "<what>: <path>: error <SystemErrorText>".
void LogFileFailure(const char* what, const std::wstring& path, unsigned long code);

// For the file layer's retries: a pause for a file another program holds,
// and the end of an operation that failed (a file that is simply not there
// is the answer to a question, not a failure, unless it was waited for).
void LogHeldFileWait(const std::wstring& path, unsigned long code, unsigned pauseMs, unsigned waitedMs);
void LogFileGiveUp(const std::wstring& path, unsigned long code, unsigned waitedMs);

}  // namespace havenlicht::win
