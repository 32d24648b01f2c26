#pragma once
#include <string>
#include <vector>

namespace havenlicht {

// What the check run for a campaign's author finds. An error: the package
// would be refused, or the installation would fail or install nothing. A
// warning: it installs, but probably not as its author meant.
enum class FindingSeverity { Error, Warning };

struct Finding {
  FindingSeverity severity;
  std::string text;  // English, UTF-8, one line
};

using Findings = std::vector<Finding>;

}  // namespace havenlicht
