#pragma once
#include <string>

#include "fs/Folder.h"
#include "package/core/PackageDescription.h"

namespace havenlicht {

// Reads "Kartwerk.ini" by ParsePackageDescription over its bytes, whatever
// the system's code page. Never fails: a file that cannot be read gives the
// defaults, and so does one larger than kMaxDescriptionFileSize, which is
// marked fileTooLarge; no more than that many bytes are ever read.
PackageDescription ReadPackageDescription(const fs::Folder& packageFolder);
// The same for the file at `path`, its folder held for the call.
PackageDescription ReadPackageDescription(const std::wstring& path);

// The bytes of "Kartwerk.ini" in the package folder, at most
// kMaxDescriptionFileSize of them, read while others may write it. Throws
// InOutError when it cannot be read.
std::string ReadDescriptionBytes(const std::wstring& packageFolder);

// folder + campaignName + the digit n + ".szs"; the name, Windows-1252 text,
// joins the path by that code page's own table.
std::wstring ScenePath(const std::wstring& folder, const std::string& campaignName, int n);

// The briefing text of a package scene file: bytes 1264..3340 up to the first
// zero byte. The file is opened for reading without sharing and closed again.
// Throws Error FileNotOpened when it cannot be opened; a file that ends
// inside the region gives the bytes that are there.
std::string ReadBriefingText(const std::wstring& path);
// The same file's briefing region as it stands: up to kBriefingLength bytes
// from offset 1264, fewer where the file ends inside it.
std::string ReadBriefingRegion(const std::wstring& path);

}  // namespace havenlicht
