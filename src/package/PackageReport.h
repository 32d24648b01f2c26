#pragma once
#include <string>
#include <vector>

#include "package/PackageLoading.h"

namespace havenlicht {

// Why the package check refused the package, one reason a refusal it
// recorded: which check, which value, and the line of "Kartwerk.ini" it came
// from (a character Windows-1252 lacks named as U+XXXX). Empty for a package
// that is ready, or that was not checked for want of the game.
std::vector<std::string> RefusalReasons(const LoadedPackage& package);

// Whether LogPackageFacts writes each refusal reason as a "package refused:"
// line; the check run writes them as its own findings instead.
enum class RefusalLines { Logged, Omitted };

// Records what the package check found, for the log: the package's folder,
// the description's encoding, the campaign's name and scene names, the
// sizes of the package's files and, for a refused package, each reason.
void LogPackageFacts(const LoadedPackage& package, RefusalLines refusals = RefusalLines::Logged);

}  // namespace havenlicht
