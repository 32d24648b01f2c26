#include "texttable/RegisterCampaign.h"

#include <windows.h>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/FileEvents.h"
#include "win/Handles.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::string LoadWorkingFile(const std::string& path) {
  win::NoteFileOperation(win::FileOperation::Read, path);
  win::FileHandle file(CreateFileW(win::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw AppError("Datei " + path + " kann nicht ge\xF6" "ffnet werden");
  std::string text;
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) throw AppError("Stream-Lesefehler");
    if (got == 0) break;
    text.append(buffer, got);
  }
  return text;
}

void SaveWorkingFile(const std::string& path, const std::string& text) {
  win::NoteFileOperation(win::FileOperation::Write, path);
  const std::wstring widePath = win::Widen(path);
  // A read-only file cannot be created anew; tested on its own because Wine
  // run as root would open it for writing all the same.
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  win::FileHandle file(readOnly ? INVALID_HANDLE_VALUE
                                : CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw AppError("Datei " + path + " kann nicht erstellt werden");
  DWORD written = 0;
  const bool ok = text.empty() ||
                  (WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                   written == text.size());
  if (!ok || !file.Close()) throw AppError("Stream-Write-Fehler");
}

// The first character of the user's decimal separator, '.' when none is set.
char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return '.';
  return win::Narrow(std::wstring(1, separator[0]))[0];
}

}  // namespace

std::int32_t RegisterCampaign(const std::string& gameFolder, const std::array<std::string, 5>& sceneNames) {
  const Registration registration =
      RegisterCampaignInText(LoadWorkingFile(gameFolder + "text.txt"), sceneNames, UserDecimalSeparator());
  SaveWorkingFile(gameFolder + "Text.txt", registration.text);
  return registration.campaignIndex;
}

}  // namespace havenlicht
