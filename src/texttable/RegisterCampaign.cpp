/*
 * Takes a campaign registration from the game folder through the in-memory table logic and back.
 * The overload with a path holds the folder and passes it on; the next loads the working file; the
 * innermost edits the text, saves it and returns the outcome. Loading and saving turn file-layer
 * errors into the program's own kinds, keeping the error code and path.
 */
#include "texttable/RegisterCampaign.h"

#include <windows.h>

#include "base/Error.h"
#include "fs/Session.h"
#include "win/Text.h"

namespace havenlicht {

namespace {

// The working file is the run's own decode of the table: never larger than
// a table the run reads. Its failures in the program's own terms.
std::string LoadWorkingFile(const fs::Folder& folder, const std::wstring& name) {
  fs::File file = [&] {
    try {
      return folder.OpenRead(name, fs::Sharing::Read);
    } catch (const fs::FileError& e) {
      throw Error(ErrorKind::FileNotOpened, e.Code(), e.Path());
    }
  }();
  try {
    return file.ReadAll(kLargestTableFile);
  } catch (const fs::FileError& e) {
    throw Error(ErrorKind::StreamRead, e.Code(), e.Path());
  }
}

void SaveWorkingFile(const fs::Folder& folder, const std::wstring& name, const std::string& text) {
  fs::File file = [&] {
    try {
      return folder.CreateOrEmpty(name, fs::Sharing::Read);
    } catch (const fs::FileError& e) {
      throw Error(ErrorKind::FileNotCreated, e.Code(), e.Path());
    }
  }();
  try {
    file.Write(text);
    // Closed inside the try, so that a FileError raised by the close is reported as StreamWrite
    // too.
    file.Close();
  } catch (const fs::FileError& e) {
    throw Error(ErrorKind::StreamWrite, e.Code(), e.Path());
  }
}

}  // namespace

char UserDecimalSeparator() {
  wchar_t separator[8] = {};
  // The returned length counts the terminating zero: 0 is a failure and 1 an empty separator, so
  // both fall back to the point.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return '.';
  return win::NarrowExactly(std::wstring(1, separator[0])).value_or(".")[0];
}

Registration RegisterCampaign(const fs::Folder& gameFolder, const std::string& workingText,
                              const std::array<std::string, kMaxScenes>& sceneNames) {
  // Worked out before the file is opened: an Error thrown here leaves an earlier saved table as it
  // was, whereas CreateOrEmpty would already have emptied it.
  Registration registration = RegisterCampaignInText(workingText, sceneNames, UserDecimalSeparator());
  SaveWorkingFile(gameFolder, win::Widen(kWorkingTableSavedName), registration.text);
  return registration;
}

std::int32_t RegisterCampaign(const fs::Folder& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames) {
  return RegisterCampaign(gameFolder, LoadWorkingFile(gameFolder, win::Widen(kWorkingTableName)), sceneNames)
      .campaignIndex;
}

std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames) {
  // The session must outlive the inner call, which works in the folder it holds.
  fs::Session session;
  return RegisterCampaign(session.Hold(gameFolder), sceneNames);
}

}  // namespace havenlicht
