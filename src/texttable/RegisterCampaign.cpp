#include "texttable/RegisterCampaign.h"

#include <windows.h>

#include "base/Error.h"
#include "texttable/core/CampaignRegistration.h"
#include "win/FileIo.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The working file is the run's own decode of the table: never larger than
// a table the run reads.
std::string LoadWorkingFile(win::FileSession& session, const win::HeldFolder& folder, const std::wstring& name) {
  return win::InFile::Open(session, folder, name, win::Sharing::Read, {ErrorKind::FileNotOpened, ErrorKind::StreamRead})
      .ReadAll(win::kLargestTableFile);
}

void SaveWorkingFile(win::FileSession& session, const win::HeldFolder& folder, const std::wstring& name,
                     const std::string& text) {
  win::OutFile file = win::OutFile::Create(session, folder, name, win::Sharing::Read, false,
                                           {ErrorKind::FileNotCreated, ErrorKind::StreamWrite});
  file.Write(text);
  file.Close();
}

}  // namespace

char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return '.';
  return win::NarrowExactly(std::wstring(1, separator[0])).value_or(".")[0];
}

std::int32_t RegisterCampaign(win::FileSession& session, const win::HeldFolder& gameFolder,
                              const std::array<std::string, kMaxScenes>& sceneNames) {
  const Registration registration = RegisterCampaignInText(
      LoadWorkingFile(session, gameFolder, win::Widen(kWorkingTableName)), sceneNames, UserDecimalSeparator());
  SaveWorkingFile(session, gameFolder, win::Widen(kWorkingTableSavedName), registration.text);
  return registration.campaignIndex;
}

std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames) {
  win::FileSession session;
  return RegisterCampaign(session, session.Hold(gameFolder), sceneNames);
}

}  // namespace havenlicht
