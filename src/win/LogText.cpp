/*
 * Turns exceptions, Win32 codes and UTF-16 text into UTF-8 pieces of log lines. DescribeFailure
 * chooses the wording by the exception's dynamic type and passes codes to CodeText, which words
 * one code itself and leaves the rest to SystemErrorText. Paths and system messages go through
 * Utf8ForLog, so a badly formed name still yields a log entry.
 */
#include "win/LogText.h"

#include <windows.h>

#include "base/Error.h"
#include "base/Log.h"
#include "fs/FileError.h"
#include "win/Text.h"

namespace havenlicht::win {

std::string Utf8ForLog(const std::wstring& text) {
  if (std::optional<std::string> utf8 = PathToUtf8(text)) return *utf8;
  std::wstring cleaned = text;
  for (wchar_t& c : cleaned)
    if (c >= 0xD800 && c <= 0xDFFF) c = L'?';
  return PathToUtf8(cleaned).value_or("?");
}

std::string SystemErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the function store the address of a buffer it allocates,
  // hence the cast of &text and the LocalFree below. Inserts such as %1 stay unexpanded, since no
  // arguments are passed.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", text ? length : 0);
  if (text) LocalFree(text);
  // System messages usually end in CR LF, which would break the log line: "Access is denied.\r\n"
  // for code 5 becomes "5 (Access is denied.)".
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.pop_back();
  if (message.empty()) return std::to_string(code) + " (the system has no text for it)";
  return std::to_string(code) + " (" + Utf8ForLog(message) + ")";
}

namespace {

const char* KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InOut:
      return "I/O error";
    case ErrorKind::FileNotOpened:
      return "file not opened";
    case ErrorKind::FileNotCreated:
      return "file not created";
    case ErrorKind::StreamRead:
      return "reading an open file failed";
    case ErrorKind::StreamWrite:
      return "writing an open file failed or fell short";
    case ErrorKind::NotAnInteger:
      return "not a whole number";
    case ErrorKind::TextTableFull:
      return "the game's text table is full";
    case ErrorKind::SampleTooShort:
      return "the sample scene is too short";
    case ErrorKind::RegistryValueType:
      return "the game's registry value is not a string";
    case ErrorKind::RegistryValueRead:
      return "the game's registry value could not be read";
    case ErrorKind::PendingJournal:
      return "an earlier installation's journal is still there";
    default:
      return "program error";
  }
}

std::string CodeText(unsigned long code) {
  // Win32 gives 101 an unrelated meaning, so the system's text would mislead here.
  return code == kDiskFullCode ? "101 (a write fell short: the disk is full)" : SystemErrorText(code);
}

}  // namespace

std::string DescribeFailure(const std::exception& error) {
  if (const auto* file = dynamic_cast<const fs::FileError*>(&error)) {
    std::string text = "file operation failed";
    if (file->WaitedMs() > 0) text += " after waiting " + std::to_string(file->WaitedMs()) + " ms";
    return text + " (" + fs::OperationText(file->Op()) + "): " + Utf8ForLog(file->Path()) + ": error " +
           CodeText(file->Code());
  }
  const auto* own = dynamic_cast<const Error*>(&error);
  if (!own) return error.what();
  std::string text = KindName(own->Kind());
  // An I/O error shows its code even when it is 0; for the other kinds 0 means no code is shown.
  if (own->Kind() == ErrorKind::InOut)
    text += " " + CodeText(own->Code());
  else if (own->Code() != 0)
    text += " (error " + CodeText(own->Code()) + ")";
  if (!own->Path().empty()) text += ": " + Utf8ForLog(own->Path());
  if (!own->Text().empty()) text += ": " + QuotedCp1252(own->Text());
  return text;
}

std::string HeldFileWaitText(const std::wstring& path, unsigned long code, unsigned pauseMs, unsigned waitedMs) {
  return "file held by another program, waiting " + std::to_string(pauseMs) + " ms (" + std::to_string(waitedMs) +
         " ms waited before): " + Utf8ForLog(path) + ": error " + SystemErrorText(code);
}

}  // namespace havenlicht::win
