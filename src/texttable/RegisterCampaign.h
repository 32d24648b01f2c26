#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "base/GameFiles.h"

namespace havenlicht {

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
