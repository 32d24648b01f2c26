#pragma once
#include <exception>
#include <string>

namespace havenlicht {

// The application's title: the caption of the standard error report.
inline constexpr char kApplicationTitle[] = "Dadarivozivoridoduruz Anno 1602";

// The program's German text for an error, as UTF-16: the text of its kind,
// with the path or the data it names. Any other exception gives its own text.
std::wstring ErrorMessage(const std::exception& error);

// The text the standard error report shows for a message: the message
// followed by a full stop when its last character comes after '.'.
std::wstring ErrorReportText(const std::wstring& message);

// The standard error report: a modal box with ErrorReportText of the error's
// message, the application title as caption and the error icon.
void ShowErrorReport(const std::exception& error);

}  // namespace havenlicht
