/*
 * Passes exceptions to one reporter shared by the whole process, or to a message box while that is
 * null.
 */
#include "win/ErrorReport.h"

#include "win/MessageBox.h"

namespace havenlicht::win {

namespace {
ErrorReporter reporter = nullptr;
}

void SetErrorReporter(ErrorReporter newReporter) { reporter = newReporter; }

void ReportException(const std::exception& error) {
  if (reporter) {
    reporter(error);
    return;
  }
  ShowMessage(std::string(error.what()), std::string(), MessageIcon::Error);
}

}  // namespace havenlicht::win
