#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/GameFiles.h"

namespace havenlicht {

// The first character of the user's decimal separator, '.' when none is set
// or it has no byte in Windows-1252: the campaign number is written with it.
char UserDecimalSeparator();

// Loads the working table (kWorkingTableName) in gameFolder, enters the
// campaign's five scene names as RegisterCampaignInText does, with the user's
// decimal separator (LOCALE_SDECIMAL), and saves the result over it under
// its other spelling (kWorkingTableSavedName).
// Returns CampaignIndex. Throws Error FileNotOpened, StreamRead,
// FileNotCreated, StreamWrite,
// NotAnInteger, or TextTableFull for a table too
// full to take the campaign.
std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, kMaxScenes>& sceneNames);

}  // namespace havenlicht
