#pragma once
#include <stdexcept>
#include <string>

namespace havenlicht {

// An error meant for the user. Its text is Windows-1252 bytes and is shown
// by the standard error report as it stands (see ErrorReportText).
class AppError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation that failed with an operating-system error code. The text
// is the program's German wording for that code.
class InOutError : public AppError {
 public:
  explicit InOutError(unsigned long code);
  unsigned long Code() const noexcept { return code_; }

  // "Datei nicht gefunden" for 2, ..., "I/O-Fehler <code>" for any other.
  static std::string TextFor(unsigned long code);

 private:
  unsigned long code_;
};

// The text the standard error report shows for an error message: the message
// followed by a full stop when its last byte comes after '.' in byte order.
std::string ErrorReportText(const std::string& message);

}  // namespace havenlicht
