#pragma once
#include <exception>
#include <utility>

namespace havenlicht::win {

// The application's standard error report for an exception that leaves an
// event handler. The application sets how it reads (its texts live above
// this layer); until then the exception's own text is shown.
using ErrorReporter = void (*)(const std::exception& error);
void SetErrorReporter(ErrorReporter reporter);
void ReportException(const std::exception& error);

// Runs a handler; an exception that leaves it is reported and swallowed.
// `beforeReport` runs first when it threw (the report's box dispatches
// messages). Returns false when the handler threw.
template <typename Handler, typename BeforeReport>
bool RunGuarded(Handler&& handler, BeforeReport&& beforeReport) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    beforeReport();
    ReportException(e);
  } catch (...) {
    beforeReport();
    ReportException(std::exception());
  }
  return false;
}

template <typename Handler>
bool RunGuarded(Handler&& handler) {
  return RunGuarded(std::forward<Handler>(handler), [] {});
}

}  // namespace havenlicht::win
