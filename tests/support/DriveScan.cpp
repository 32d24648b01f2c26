/*
 * Searches the drives that exist for files with given names by walking each folder tree.
 * FindOnDrives widens the names and silences disk prompts, then Scan adds its hits to one shared
 * list.
 */
#include "support/DriveScan.h"

#include <windows.h>

#include "fs/ByPath.h"
#include "fs/Handle.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht::test {

namespace {

// `folder` must end in a backslash, as the search pattern and the paths below are appended
// directly. A folder that cannot be listed is passed over.
void Scan(const std::wstring& folder, const std::vector<std::wstring>& names, std::vector<std::string>& found) {
  WIN32_FIND_DATAW data;
  fs::FindHandle h(
      FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
  if (!h.Valid()) return;
  do {
    std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Scan(folder + name + L"\\", names, found);
      continue;
    }
    for (const std::wstring& sought : names)
      if (fs::SamePath(name, sought)) found.push_back(win::Narrow(folder + name));
  } while (FindNextFileW(h.Get(), &data));
}

}  // namespace

std::vector<std::string> FindOnDrives(const std::vector<std::string>& names) {
  std::vector<std::wstring> wideNames;
  for (const std::string& n : names) wideNames.push_back(win::Widen(n));
  // No "insert a disk" dialogs for empty drives.
  win::ErrorModeScope quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  std::vector<std::string> found;
  DWORD drives = GetLogicalDrives();
  // Bit i stands for the letter i places after A: a mask of 0x0C scans C: and D:.
  for (int i = 0; i < 26; ++i)
    if (drives & (1u << i)) Scan(std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\", wideNames, found);
  return found;
}

}  // namespace havenlicht::test
