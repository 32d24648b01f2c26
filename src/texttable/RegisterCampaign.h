#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace havenlicht {

// Loads gameFolder + "text.txt", enters the campaign's five scene names as
// RegisterCampaignInText does, with the user's decimal separator
// (LOCALE_SDECIMAL), and saves the result to gameFolder + "Text.txt".
// Returns CampaignIndex. Throws Error FileNotOpened, StreamRead,
// FileNotCreated, StreamWrite,
// NotAnInteger, or TextTableFull for a table too
// full to take the campaign.
std::int32_t RegisterCampaign(const std::wstring& gameFolder, const std::array<std::string, 5>& sceneNames);

}  // namespace havenlicht
