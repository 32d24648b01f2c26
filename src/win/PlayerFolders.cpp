#include "win/PlayerFolders.h"

#include <windows.h>

#include <string>

#include "win/LogText.h"

namespace havenlicht::win {

namespace {

std::wstring Environment(const wchar_t* name) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) return value.substr(0, length);
    value.resize(length);
  }
}

// The other name a path goes by: GetLongPathNameW or GetShortPathNameW.
template <typename Convert>
std::wstring OtherForm(const std::wstring& path, Convert convert) {
  const DWORD length = convert(path.c_str(), nullptr, 0);
  if (length == 0) return {};
  std::wstring converted(length, L'\0');
  const DWORD written = convert(path.c_str(), converted.data(), length);
  if (written == 0 || written >= length) return {};
  converted.resize(written);
  return converted;
}

// Under Wine, the Linux home folder as a Windows path ("Z:\home\anna"):
// Wine gives it as WINEHOMEDIR, an NT path of the Unix name ("\??\unix\home\anna"),
// and maps that to a drive with its own wine_get_dos_file_name.
std::wstring WineHomeFolder() {
  const std::wstring nt = Environment(L"WINEHOMEDIR");
  const std::wstring prefix = L"\\??\\unix";
  if (nt.rfind(prefix, 0) != 0) return {};
  std::string unixPath = Utf8ForLog(nt.substr(prefix.size()));
  for (char& c : unixPath)
    if (c == '\\') c = '/';
  using DosFileName = wchar_t*(const char*);
  auto* toDos = reinterpret_cast<DosFileName*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
  if (!toDos) return {};
  wchar_t* dos = toDos(unixPath.c_str());
  if (!dos) return {};
  std::wstring folder = dos;
  HeapFree(GetProcessHeap(), 0, dos);
  // A home that no drive reaches stays a "\\?\unix\..." name, which no log line holds.
  if (folder.size() < 3 || folder[1] != L':') return {};
  return folder;
}

void Add(std::vector<FolderAlias>& aliases, const std::wstring& folder, const char* alias) {
  if (folder.empty()) return;
  for (const std::wstring& form : {folder, OtherForm(folder, GetLongPathNameW), OtherForm(folder, GetShortPathNameW)}) {
    if (form.empty()) continue;
    const std::string utf8 = Utf8ForLog(form);
    bool known = false;
    for (const FolderAlias& existing : aliases) known = known || existing.folder == utf8;
    if (!known) aliases.push_back({utf8, alias});
  }
}

}  // namespace

std::wstring TemporaryFolder() {
  wchar_t folder[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH + 1) return {};
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  return path;
}

std::vector<FolderAlias> PlayerFolders() {
  std::vector<FolderAlias> aliases;
  Add(aliases, TemporaryFolder(), "%TEMP%");
  Add(aliases, Environment(L"USERPROFILE"), "%USERPROFILE%");
  Add(aliases, WineHomeFolder(), "%HOME%");
  return aliases;
}

}  // namespace havenlicht::win
