// file_holder.exe: another program that holds a file for a moment, the way a
// virus scanner or a backup service does, for the end-to-end tests.
//
//   file_holder <ready> <file> none|read <ms> exists|gone <trigger> [<witness>...]
//
// Opens <file> for reading, sharing nothing or reading only, and creates the
// file <ready> once it holds it. Then it waits until <trigger> exists (or is
// gone), holds on for <ms> milliseconds more and lets go. Each <witness> is
// a file that the held-up program would have made (or removed) had it got
// past the held file: all must be as they were when the trigger came, which
// shows that the program was waiting for the file all that time.
// Exit codes: 0 done; 2 usage; 3 the file could not be
// opened; 4 the trigger did not come within 120 s; 5 a witness changed
// meanwhile: the program was not held up.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: file_holder <ready> <file> none|read <ms> exists|gone <trigger> [<witness>...]\n");
    return 2;
  }
  const std::wstring ready = argv[1];
  const std::wstring file = argv[2];
  const DWORD sharing = std::wstring(argv[3]) == L"read" ? FILE_SHARE_READ : 0;
  const DWORD holdMs = static_cast<DWORD>(std::wcstoul(argv[4], nullptr, 10));
  const bool untilGone = std::wstring(argv[5]) == L"gone";
  const std::wstring trigger = argv[6];
  std::vector<std::wstring> witnesses;
  for (int i = 7; i < argc; ++i) witnesses.push_back(argv[i]);

  HANDLE held =
      CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open %ls: %lu\n", argv[2], GetLastError());
    return 3;
  }
  CloseHandle(CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

  const ULONGLONG giveUp = GetTickCount64() + 120000;
  while (Exists(trigger) == untilGone) {
    if (GetTickCount64() > giveUp) {
      CloseHandle(held);
      return 4;
    }
    Sleep(2);
  }
  std::vector<bool> before;
  for (const auto& witness : witnesses) before.push_back(Exists(witness));
  Sleep(holdMs);
  bool heldUp = true;
  for (size_t i = 0; i < witnesses.size(); ++i) heldUp = heldUp && Exists(witnesses[i]) == before[i];
  CloseHandle(held);
  return heldUp ? 0 : 5;
}
