#pragma once
#include <windows.h>

#include <string>

#include "fs/Handle.h"

namespace havenlicht::test {

// A program that a test or a benchmark started: its process, owned (the
// handle is closed, the process not ended, when the owner goes), its id,
// and the performance counter just before the start that succeeded.
struct ChildProcess {
  fs::FileHandle process;
  DWORD id = 0;
  LARGE_INTEGER startedAt{};
};

// Every child program of the tests and the benchmarks starts here. On a
// loaded machine, and right after its server started, Wine now and then
// fails a start; each failed try is written to stderr with the system's
// error code, its text and the status the loader gave (RtlGetLastNtStatus),
// and the start is tried again after a short pause, three tries in all.
// Throws std::runtime_error with the last failure when no try succeeded.

// `arguments` follow the program's quoted path on the command line;
// `workingFolder` empty keeps this process's current folder;
// `standardOutput`, an inheritable handle (a pipe's end), becomes the
// child's standard output (its input and error then have none).
ChildProcess StartChild(const std::wstring& program, const std::wstring& arguments = {},
                        const std::wstring& workingFolder = {}, HANDLE standardOutput = nullptr);
// The same with the whole command line given, as CreateProcess takes it.
ChildProcess StartChildWithCommandLine(const std::wstring& program, const std::wstring& commandLine,
                                       const std::wstring& workingFolder = {}, HANDLE standardOutput = nullptr);

}  // namespace havenlicht::test
