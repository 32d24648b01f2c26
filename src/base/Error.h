#pragma once
#include <exception>
#include <string>
#include <utility>

namespace havenlicht {

// What went wrong. An error carries only its facts; the German wording the
// user reads is chosen where messages are shown (app/ErrorTexts).
enum class ErrorKind {
  InOut,              // a file operation failed; Code() is the system's error code
  FileNotOpened,      // a file could not be opened; Path()
  FileNotCreated,     // a file could not be created; Path()
  StreamRead,         // reading an opened file failed
  StreamWrite,        // writing an opened file failed or fell short
  NotAnInteger,       // a number text that is no whole number; Text()
  TextTableFull,      // the game's text table has no room for the campaign
  SampleTooShort,     // the package's sample scene is shorter than the header
  RegistryValueType,  // the game's registry value is not a string
  RegistryValueRead,  // the game's registry value could not be read
  WindowClass,        // a window class could not be registered
  WindowNotCreated,   // a window could not be created
  FontNotCreated,     // a font could not be created
  DrawingSurface,     // no memory DC or bitmap to paint into
  PictureUnreadable,  // a picture built into the program could not be decoded
  PictureMissing,     // a picture is missing from the program; Code() is its resource id
  PendingJournal,     // an earlier installation's journal is still there; Path() is the journal
};

// The code a write that fell short carries when the system named no reason:
// "disk full" in the program's own table of input/output codes.
inline constexpr unsigned long kDiskFullCode = 101;

class Error : public std::exception {
 public:
  explicit Error(ErrorKind kind, unsigned long code = 0);
  // path: UTF-16, as the system names the file.
  Error(ErrorKind kind, std::wstring path);
  // A failure on a file with the system's code for it.
  Error(ErrorKind kind, unsigned long code, std::wstring path);
  // text: Windows-1252, a part of the game's or the package's data.
  Error(ErrorKind kind, std::string text);

  ErrorKind Kind() const noexcept { return kind_; }
  unsigned long Code() const noexcept { return code_; }
  const std::wstring& Path() const noexcept { return path_; }
  const std::string& Text() const noexcept { return text_; }

  // A short English description for diagnostics (the kind's number, code and
  // text); never shown to the user.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  ErrorKind kind_;
  unsigned long code_ = 0;
  std::wstring path_;
  std::string text_;
  std::string what_;
};

// A file operation that failed with the system's error code, and the file
// it failed on where it is known.
class InOutError : public Error {
 public:
  explicit InOutError(unsigned long code) : Error(ErrorKind::InOut, code) {}
  InOutError(unsigned long code, std::wstring path) : Error(ErrorKind::InOut, code, std::move(path)) {}
};

}  // namespace havenlicht
