/*
 * Starts a child program through CreateProcessW, pausing and trying again when a start fails.
 * StartChild only builds the command line; StartChildWithCommandLine does the work, and each try
 * begins with fresh startup data, so nothing carries over from a failed one. The two helpers turn
 * a failed try into text, which goes to stderr at once and, after the last try, into the
 * exception.
 */
#include "support/ChildProcess.h"

#include <cstdio>
#include <stdexcept>

#include "support/PathText.h"

namespace havenlicht::test {

namespace {

constexpr int kStartTries = 3;
constexpr DWORD kFirstPauseMs = 1000;  // doubled after each failed try

// The system's text for an error code, without its line break.
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // `text`, hence the cast and the LocalFree. For an unknown code the length is 0 and the message
  // ends as "no text".
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  return message.empty() ? "no text" : NarrowPath(message);
}

// What the loader said beneath the error code: under Wine the status of the
// failed process creation, which tells more than the code it maps to.
unsigned long LastNtStatus() {
  using GetLastNtStatus = LONG WINAPI();
  // Looked up by name once and kept for later calls; when ntdll does not export it, the status
  // reads as 0.
  static auto* const get = reinterpret_cast<GetLastNtStatus*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));
  return get ? static_cast<unsigned long>(get()) : 0;
}

}  // namespace

ChildProcess StartChildWithCommandLine(const std::wstring& program, const std::wstring& commandLine,
                                       const std::wstring& workingFolder, HANDLE standardOutput) {
  std::string failure;
  DWORD pause = kFirstPauseMs;
  for (int attempt = 1; attempt <= kStartTries; ++attempt) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Handle inheritance is switched on only together with this handle, as the child could not use
    // it otherwise.
    if (standardOutput) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdOutput = standardOutput;
    }
    PROCESS_INFORMATION info{};
    std::wstring line = commandLine;  // CreateProcessW may write into it
    ChildProcess child;
    // Taken anew in each try, so failed tries and their pauses do not count towards the child's
    // start time.
    QueryPerformanceCounter(&child.startedAt);
    if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, standardOutput ? TRUE : FALSE, 0, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
      // Nobody needs the thread handle; the process handle passes to the returned owner.
      CloseHandle(info.hThread);
      child.process = fs::FileHandle(info.hProcess);
      child.id = info.dwProcessId;
      return child;
    }
    // Read before anything else, since later calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    const unsigned long status = LastNtStatus();
    char statusText[16];
    std::snprintf(statusText, sizeof(statusText), "0x%08lX", status);
    failure = "cannot start " + NarrowPath(program) + " (try " + std::to_string(attempt) + " of " +
              std::to_string(kStartTries) + "): error " + std::to_string(error) + " (" + ErrorText(error) +
              "), status " + statusText;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stderr);
    // Pauses 1000 ms after the first failure and 2000 ms after the second; the third goes straight
    // to the throw.
    if (attempt < kStartTries) {
      Sleep(pause);
      pause *= 2;
    }
  }
  throw std::runtime_error(failure);
}

ChildProcess StartChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
                        HANDLE standardOutput) {
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  return StartChildWithCommandLine(program, commandLine, workingFolder, standardOutput);
}

}  // namespace havenlicht::test
