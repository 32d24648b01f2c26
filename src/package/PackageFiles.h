#pragma once
#include <string>

#include "package/core/PackageDescription.h"

namespace havenlicht {

// Reads "Kartwerk.ini" through GetPrivateProfileStringA, in this order:
// SceneCount, CampaignName, AuthorName, then scene names 0 up to
// min(SceneCount, 5). Never fails: anything missing gives the defaults.
PackageDescription ReadPackageDescription(const std::string& path);

// Whether path names an existing file (a folder does not count). Never fails.
bool FileExists(const std::string& path);

// The briefing text of a package scene file: bytes 1264..3340 up to the first
// zero byte. The file is opened for reading without sharing and closed again.
// Throws AppError("Datei <path> kann nicht geöffnet werden") when it cannot be
// opened; a file that ends inside the region gives the bytes that are there.
std::string ReadBriefingText(const std::string& path);

}  // namespace havenlicht
