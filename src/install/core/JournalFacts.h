#pragma once
#include <string>
#include <vector>

#include "install/core/JournalFormat.h"

namespace havenlicht {

// What an interrupted run's journal holds, one line a fact, for the log: its
// stage (and so whether the start undoes or finishes the run), the package
// and each file with its role and its backup.
std::vector<std::string> DescribeJournal(const Journal& journal);

}  // namespace havenlicht
