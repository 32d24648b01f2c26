#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/GameFiles.h"
#include "fs/Folder.h"
#include "texttable/core/CampaignRegistration.h"

namespace havenlicht {

// The first character of the user's decimal separator, '.' when none is set
// or it has no byte in Windows-1252: the campaign number is written with it.
char UserDecimalSeparator();

// Enters the campaign's five scene names in `workingText`, the decoded
// table, as RegisterCampaignInText does with the user's decimal separator
// (LOCALE_SDECIMAL), and saves the result as the working file under its
// other spelling (kWorkingTableSavedName) in the game folder. Returns the
// registration's text and CampaignIndex. Throws Error FileNotCreated,
// StreamWrite, NotAnInteger, or TextTableFull for a table too full to take
// the campaign (before anything is written).
Registration RegisterCampaign(const fs::Folder& gameFolder, const std::string& workingText,
                              const std::array<std::string, kMaxScenes>& sceneNames);
// The same with the working file (kWorkingTableName) loaded from the game
// folder first; throws Error FileNotOpened or StreamRead when it cannot be.
// Returns CampaignIndex.
std::int32_t RegisterCampaign(const fs::Folder& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames);
// The same in the folder at `gameFolder` (UTF-16, ending in a backslash),
// held for the call.
std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames);

}  // namespace havenlicht
