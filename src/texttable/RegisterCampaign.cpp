#include "texttable/RegisterCampaign.h"

#include <windows.h>

#include <optional>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::string LoadWorkingFile(const std::wstring& path) {
  std::optional<win::InFile> file;
  try {
    file.emplace(win::InFile::Open(path, win::Sharing::Read));
  } catch (const InOutError&) {
    throw Error(ErrorKind::FileNotOpened, path);
  }
  try {
    return file->ReadRest();
  } catch (const InOutError&) {
    throw Error(ErrorKind::StreamRead);
  }
}

void SaveWorkingFile(const std::wstring& path, const std::string& text) {
  std::optional<win::OutFile> file;
  try {
    file.emplace(win::OutFile::Create(path, win::Sharing::Read));
  } catch (const InOutError&) {
    throw Error(ErrorKind::FileNotCreated, path);
  }
  try {
    file->Write(text);
    file->Close();
  } catch (const InOutError&) {
    throw Error(ErrorKind::StreamWrite);
  }
}

// The first character of the user's decimal separator, '.' when none is set
// or it has no byte in Windows-1252.
char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return '.';
  return win::NarrowExactly(std::wstring(1, separator[0])).value_or(".")[0];
}

}  // namespace

std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, 5>& sceneNames) {
  const Registration registration =
      RegisterCampaignInText(LoadWorkingFile(gameFolder + L"text.txt"), sceneNames, UserDecimalSeparator());
  SaveWorkingFile(gameFolder + L"Text.txt", registration.text);
  return registration.campaignIndex;
}

}  // namespace havenlicht
