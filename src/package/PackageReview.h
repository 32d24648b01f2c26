#pragma once
#include "package/PackageLoading.h"
#include "package/core/Finding.h"

namespace havenlicht {

// What the check run finds in the package itself, as LoadPackage or
// LoadPackageAlone found it, in this order:
// - an error for each reason the package is refused (PackageReport);
// - what "Kartwerk.ini" says otherwise than meant (DescriptionReview);
// - a warning for a scene file <Name>0..4.szs in the package that names no
//   scene to install: an installation deletes it and never installs it;
// - a warning for a named scene whose briefing is empty or not ended within
//   its place in the scene file.
// Reads the package's files, changes nothing.
Findings ReviewPackage(const LoadedPackage& package);

}  // namespace havenlicht
