#pragma once
#include "package/PackageLoading.h"

namespace havenlicht {

// Records what the package check found, for the log: the package's folder,
// the description's encoding, the campaign's name and scene names, the
// sizes of the package's files and, for a refused package, each reason:
// which check, which value, and the line of "Kartwerk.ini" it came from.
void LogPackageFacts(const LoadedPackage& package);

}  // namespace havenlicht
