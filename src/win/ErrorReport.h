#pragma once
#include <exception>

namespace havenlicht::win {

// The application's standard error report: a modal box with the error's text
// (a full stop added by the ErrorReportText rule), the application title as
// caption and the error icon. The program goes on afterwards.
void ReportException(const std::exception& error);

// Runs a handler; an exception that leaves it is reported and swallowed.
// Returns false when the handler threw.
template <typename Handler>
bool RunGuarded(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    ReportException(e);
  } catch (...) {
    ReportException(std::exception());
  }
  return false;
}

}  // namespace havenlicht::win
