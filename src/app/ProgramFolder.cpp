/*
 * Finds the running program's folder from its full path, growing the buffer until that path fits.
 */
#include "app/ProgramFolder.h"

#include <windows.h>

#include "base/Paths.h"

namespace havenlicht {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A truncated path returns the buffer's full size.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return FolderOfPath(path);
}

}  // namespace havenlicht
