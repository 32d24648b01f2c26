#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/GameFiles.h"
#include "win/FileSession.h"

namespace havenlicht {

// The first character of the user's decimal separator, '.' when none is set
// or it has no byte in Windows-1252: the campaign number is written with it.
char UserDecimalSeparator();

// Loads the working table (kWorkingTableName) in the game folder, enters the
// campaign's five scene names as RegisterCampaignInText does, with the user's
// decimal separator (LOCALE_SDECIMAL), and saves the result over it under
// its other spelling (kWorkingTableSavedName).
// Returns CampaignIndex. Throws Error FileNotOpened, StreamRead,
// FileNotCreated, StreamWrite,
// NotAnInteger, or TextTableFull for a table too
// full to take the campaign.
std::int32_t RegisterCampaign(win::FileSession& session, const win::HeldFolder& gameFolder,
                              const std::array<std::string, kMaxScenes>& sceneNames);
// The same in the folder at `gameFolder` (UTF-16, ending in a backslash),
// held for the call.
std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames);

}  // namespace havenlicht
