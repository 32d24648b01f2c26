/*
 * Gathers facts about the running system and logs them one by one. Functions of ntdll are looked
 * up at run time through NtdllFunction, where null means the export is absent. A fact that cannot
 * be read becomes "unknown" or a shorter text, so the facts after it are still logged.
 */
#include "win/SystemFacts.h"

#include <windows.h>

#include <string>

#include "base/Log.h"
#include "fs/Handle.h"
#include "win/LogText.h"

namespace havenlicht::win {

namespace {

// ntdll is mapped into every process from the system folder before anything
// else, so the module the process holds is the system's own.
HMODULE SystemNtdll() { return GetModuleHandleW(L"ntdll.dll"); }

template <typename Function>
Function* NtdllFunction(const char* name) {
  HMODULE ntdll = SystemNtdll();
  if (!ntdll) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

std::string WindowsVersion() {
  using RtlGetVersionFunction = LONG WINAPI(OSVERSIONINFOW*);
  RTL_OSVERSIONINFOW info{};
  // RtlGetVersion reads the size to learn which structure it was given, so it must be set before
  // the call.
  info.dwOSVersionInfoSize = sizeof(info);
  auto* rtlGetVersion = NtdllFunction<RtlGetVersionFunction>("RtlGetVersion");
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return "unknown";
  std::string text = std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + ", build " +
                     std::to_string(info.dwBuildNumber);
  const std::string servicePack = Utf8ForLog(info.szCSDVersion);
  // Empty where no service pack is installed; with one the text reads like "6.1, build 7601,
  // Service Pack 1".
  if (!servicePack.empty()) text += ", " + servicePack;
  return text;
}

std::string UiLanguage() {
  const LANGID language = GetUserDefaultUILanguage();
  char id[16];
  wsprintfA(id, "0x%04X", language);
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // The returned length counts the terminating null, so 0 is a failure and 1 an empty name; both
  // leave just the number. German gives "de-DE (0x0407)".
  if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 1)
    return Utf8ForLog(name) + " (" + id + ")";
  return id;
}

std::string Elevation() {
  fs::FileHandle token;
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
    return "unknown (" + SystemErrorText(GetLastError()) + ")";
  token = fs::FileHandle(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof(elevation), &size))
    return "unknown (" + SystemErrorText(GetLastError()) + ")";
  return elevation.TokenIsElevated ? "yes" : "no";
}

}  // namespace

void LogSystemFacts() {
  LogFact("Windows: " + WindowsVersion());
  using WineGetVersionFunction = const char*();
  // Wine's ntdll exports this function and Windows' own does not, so on Windows the line is left
  // out.
  if (auto* wineGetVersion = NtdllFunction<WineGetVersionFunction>("wine_get_version"))
    LogFact(std::string("Wine: ") + wineGetVersion());
  LogFact("ANSI code page: " + std::to_string(GetACP()));
  LogFact("user interface language: " + UiLanguage());
  LogFact("elevated: " + Elevation());
}

}  // namespace havenlicht::win
