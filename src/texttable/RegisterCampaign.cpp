#include "texttable/RegisterCampaign.h"

#include <windows.h>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

std::string LoadWorkingFile(const std::wstring& path) {
  return win::InFile::Open(path, win::Sharing::Read, {ErrorKind::FileNotOpened, ErrorKind::StreamRead}).ReadRest();
}

void SaveWorkingFile(const std::wstring& path, const std::string& text) {
  win::OutFile file =
      win::OutFile::Create(path, win::Sharing::Read, false, {ErrorKind::FileNotCreated, ErrorKind::StreamWrite});
  file.Write(text);
  file.Close();
}

}  // namespace

char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return '.';
  return win::NarrowExactly(std::wstring(1, separator[0])).value_or(".")[0];
}

std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames) {
  const Registration registration = RegisterCampaignInText(LoadWorkingFile(gameFolder + win::Widen(kWorkingTableName)),
                                                           sceneNames, UserDecimalSeparator());
  SaveWorkingFile(gameFolder + win::Widen(kWorkingTableSavedName), registration.text);
  return registration.campaignIndex;
}

}  // namespace havenlicht
