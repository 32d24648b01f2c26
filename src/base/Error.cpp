/*
 * Each constructor stores the facts it is given and composes the diagnostic text at once, so
 * what() only hands out a finished string.
 */
#include "base/Error.h"

namespace havenlicht {

namespace {

std::string Describe(ErrorKind kind, unsigned long code, const std::string& text) {
  std::string what = "error kind " + std::to_string(static_cast<int>(kind));
  if (code != 0) what += ", code " + std::to_string(code);
  if (!text.empty()) what += ": " + text;
  return what;
}

}  // namespace

Error::Error(ErrorKind kind, unsigned long code) : kind_(kind), code_(code), what_(Describe(kind, code, {})) {}

// The path stays out of what(), which says only "a file".
Error::Error(ErrorKind kind, std::wstring path)
    : kind_(kind), path_(std::move(path)), what_(Describe(kind, 0, "a file")) {}

Error::Error(ErrorKind kind, unsigned long code, std::wstring path)
    : kind_(kind), code_(code), path_(std::move(path)), what_(Describe(kind, code, "a file")) {}

// Describe reads text_, not the moved-from parameter; this needs text_ to be declared before
// what_.
Error::Error(ErrorKind kind, std::string text) : kind_(kind), text_(std::move(text)), what_(Describe(kind, 0, text_)) {}

}  // namespace havenlicht
